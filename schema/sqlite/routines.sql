-- Server routines for engines without stored procedures. Each body is written in
-- the Oracle dialect and run by the database layer's translator: a function is one
-- expression, a procedure a BEGIN ... END block; parameters are bind variables.
-- Running the script again replaces the bodies.

-- Company of the database session, or null when none was chosen.
INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva.pkg_korva.get_empresa', 'FUNCTION', '',
'TO_NUMBER(SYS_CONTEXT(''KORVA'', ''EMPRESA''))');

INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva.pkg_korva.set_empresa', 'PROCEDURE', 'p_codigo_empresa',
'BEGIN
  SELECT count(1) INTO :v_existe
    FROM korva_fis.empresa e
   WHERE e.codigo_empresa = :p_codigo_empresa;
  IF (:v_existe = 0) THEN
    raise_application_error(-20001, ''Empresa '' || :p_codigo_empresa || '' não cadastrada!'');
  END IF;
  DBMS_SESSION.SET_CONTEXT(''KORVA'', ''EMPRESA'', :p_codigo_empresa);
END;');

-- Language and formats are fixed by the engine itself.
INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva.set_nls_parameters', 'PROCEDURE', '',
'BEGIN
  NULL;
END;');

-- Rights of the logged-in user: 1 forbids; null (no user, unknown user) allows.
INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva.pkg_korva.get_no_insert', 'FUNCTION', '',
'(SELECT u.no_insert
    FROM korva.usuario u
   WHERE upper(u.login) = upper(SYS_CONTEXT(''KORVA'', ''USUARIO'')))');

INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva.pkg_korva.get_no_update', 'FUNCTION', '',
'(SELECT u.no_update
    FROM korva.usuario u
   WHERE upper(u.login) = upper(SYS_CONTEXT(''KORVA'', ''USUARIO'')))');

INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva.pkg_korva.get_no_delete', 'FUNCTION', '',
'(SELECT u.no_delete
    FROM korva.usuario u
   WHERE upper(u.login) = upper(SYS_CONTEXT(''KORVA'', ''USUARIO'')))');

-- The message of the first pattern the raw text matches, else the raw text.
INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva.pkg_erro.mensagem_erro', 'FUNCTION', 'p_texto',
'nvl((SELECT m.mensagem
        FROM korva.mensagem_erro m
       WHERE m.id_mensagem_erro = (SELECT min(x.id_mensagem_erro)
                                     FROM korva.mensagem_erro x
                                    WHERE :p_texto LIKE x.padrao)),
     :p_texto)');

INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva_fis.pkg_inconsistencia_contabil.grava_inconsistencia', 'PROCEDURE', '',
'BEGIN
  INSERT INTO korva_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.descricao_erro
    FROM korva_fis.inconsistencia_pendente p
   WHERE p.sessao = SYS_CONTEXT(''USERENV'', ''SESSIONID'');
END;');

INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva_fis.pkg_inconsistencia_contabil.zera_inconsistencia', 'PROCEDURE', '',
'BEGIN
  DELETE FROM korva_fis.inconsistencia_pendente
   WHERE sessao = SYS_CONTEXT(''USERENV'', ''SESSIONID'');
END;');

-- Copies a sheet with its items (parents remapped to the copies; a parent that is
-- not an item of the sheet is kept as it is, so the copy shows what the origin
-- shows), alternative units, processes, colours, item substitutes, item colours
-- and document. The new sheet takes its new key as code. Products stay with the
-- origin. The copied items take their keys in the key order of the origin, as on
-- PostgreSQL: drawn from an ordered subquery, since an ORDER BY at the level of the
-- NEXTVAL would sort the rows after the keys were drawn.
INSERT OR REPLACE INTO "sys.routines" (NAME, KIND, PARAMS, BODY) VALUES (
'korva_pcp.pkg_ficha_tecnica.copiar', 'PROCEDURE', 'p_id_ficha_tecnica_origem,p_descricao_nova_ficha',
'BEGIN
  SELECT count(1) INTO :v_existe
    FROM korva_pcp.ficha_tecnica f
   WHERE f.id_ficha_tecnica = :p_id_ficha_tecnica_origem;
  IF (:v_existe = 0) THEN
    raise_application_error(-20001, ''Ficha técnica de origem '' || :p_id_ficha_tecnica_origem || '' não encontrada!'');
  END IF;

  SELECT korva_pcp.sq_ficha_tecnica.NEXTVAL, SYS_CONTEXT(''USERENV'', ''SESSIONID'')
    INTO :v_id_nova, :v_sessao
    FROM dual;

  INSERT INTO korva_pcp.ficha_tecnica
         (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, codigo_unidade_medida,
          fator, caminho_documento, arquivo_pdf, id_cor)
  SELECT :v_id_nova, :v_id_nova, f.tipo, :p_descricao_nova_ficha, f.codigo_unidade_medida,
         f.fator, f.caminho_documento, f.arquivo_pdf, f.id_cor
    FROM korva_pcp.ficha_tecnica f
   WHERE f.id_ficha_tecnica = :p_id_ficha_tecnica_origem;

  DELETE FROM korva_pcp.ficha_tecnica_copia
   WHERE sessao = :v_sessao;

  INSERT INTO korva_pcp.ficha_tecnica_copia (sessao, id_origem, id_novo)
  SELECT :v_sessao, o.id_ficha_tecnica_item, korva_pcp.sq_ficha_tecnica_item.NEXTVAL
    FROM (SELECT i.id_ficha_tecnica_item
            FROM korva_pcp.ficha_tecnica_item i
           WHERE i.id_ficha_tecnica = :p_id_ficha_tecnica_origem
           ORDER BY i.id_ficha_tecnica_item) o;

  INSERT INTO korva_pcp.ficha_tecnica_item
         (id_ficha_tecnica_item, id_ficha_tecnica, tipo, id_ficha_tecnica_item_pai,
          codigo_material, id_ficha_tecnica_componente, descricao, codigo_unidade_medida,
          quantidade, tipo_consumo_previsto, consumo_real, tipo_consumo_real,
          id_processo, id_cor, especie, tipo_embalagem, forma_consumo,
          alteracao_producao, gera_item_sub_op, sequencia)
  SELECT c.id_novo, :v_id_nova, i.tipo,
         nvl((SELECT p.id_novo
                FROM korva_pcp.ficha_tecnica_copia p
               WHERE p.sessao = c.sessao
                 AND p.id_origem = i.id_ficha_tecnica_item_pai),
             i.id_ficha_tecnica_item_pai),
         i.codigo_material, i.id_ficha_tecnica_componente, i.descricao, i.codigo_unidade_medida,
         i.quantidade, i.tipo_consumo_previsto, i.consumo_real, i.tipo_consumo_real,
         i.id_processo, i.id_cor, i.especie, i.tipo_embalagem, i.forma_consumo,
         i.alteracao_producao, i.gera_item_sub_op, i.sequencia
    FROM korva_pcp.ficha_tecnica_copia c,
         korva_pcp.ficha_tecnica_item i
   WHERE c.sessao = :v_sessao
     AND i.id_ficha_tecnica_item = c.id_origem;

  INSERT INTO korva_pcp.ficha_tecnica_unidade
         (id_ficha_tecnica_unidade, id_ficha_tecnica, codigo_unidade_medida, fator)
  SELECT korva_pcp.sq_ficha_tecnica_unidade.NEXTVAL, :v_id_nova, u.codigo_unidade_medida, u.fator
    FROM (SELECT u.codigo_unidade_medida, u.fator
            FROM korva_pcp.ficha_tecnica_unidade u
           WHERE u.id_ficha_tecnica = :p_id_ficha_tecnica_origem
           ORDER BY u.id_ficha_tecnica_unidade) u;

  INSERT INTO korva_pcp.ficha_tecnica_processo
         (id_ficha_tecnica_processo, id_ficha_tecnica, id_processo, agrupar_ordem_producao,
          agrupar_componente, agrupar_cor, exibir_materia_prima, ordem)
  SELECT korva_pcp.sq_ficha_tecnica_processo.NEXTVAL, :v_id_nova, p.id_processo,
         p.agrupar_ordem_producao, p.agrupar_componente, p.agrupar_cor,
         p.exibir_materia_prima, p.ordem
    FROM (SELECT p.id_processo, p.agrupar_ordem_producao, p.agrupar_componente, p.agrupar_cor,
                 p.exibir_materia_prima, p.ordem
            FROM korva_pcp.ficha_tecnica_processo p
           WHERE p.id_ficha_tecnica = :p_id_ficha_tecnica_origem
           ORDER BY p.id_ficha_tecnica_processo) p;

  INSERT INTO korva_pcp.ficha_tecnica_cor (id_ficha_tecnica_cor, id_ficha_tecnica, id_cor)
  SELECT korva_pcp.sq_ficha_tecnica_cor.NEXTVAL, :v_id_nova, fc.id_cor
    FROM (SELECT fc.id_cor
            FROM korva_pcp.ficha_tecnica_cor fc
           WHERE fc.id_ficha_tecnica = :p_id_ficha_tecnica_origem
           ORDER BY fc.id_ficha_tecnica_cor) fc;

  INSERT INTO korva_pcp.ficha_tecnica_item_sub
         (id_ficha_tecnica_item_sub, id_ficha_tecnica_item, codigo_material)
  SELECT korva_pcp.sq_ficha_tecnica_item_sub.NEXTVAL, s.id_novo, s.codigo_material
    FROM (SELECT c.id_novo, s.codigo_material
            FROM korva_pcp.ficha_tecnica_copia c,
                 korva_pcp.ficha_tecnica_item_sub s
           WHERE c.sessao = :v_sessao
             AND s.id_ficha_tecnica_item = c.id_origem
           ORDER BY s.id_ficha_tecnica_item_sub) s;

  INSERT INTO korva_pcp.ficha_tecnica_item_cor
         (id_ficha_tecnica_item_cor, id_ficha_tecnica_item, id_cor, codigo_material)
  SELECT korva_pcp.sq_ficha_tecnica_item_cor.NEXTVAL, ic.id_novo, ic.id_cor, ic.codigo_material
    FROM (SELECT c.id_novo, ic.id_cor, ic.codigo_material
            FROM korva_pcp.ficha_tecnica_copia c,
                 korva_pcp.ficha_tecnica_item_cor ic
           WHERE c.sessao = :v_sessao
             AND ic.id_ficha_tecnica_item = c.id_origem
           ORDER BY ic.id_ficha_tecnica_item_cor) ic;

  DELETE FROM korva_pcp.ficha_tecnica_copia
   WHERE sessao = :v_sessao;
END;');
