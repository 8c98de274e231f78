-- Server routines in PL/pgSQL. An Oracle package routine pkg.name of a schema is the
-- function or procedure schema.pkg__name; the database layer finds them by that rule
-- (functions can be used inside SQL, procedures are run with CALL). They behave as
-- the Oracle-dialect bodies of schema/sqlite/routines.sql.
-- Running the script again replaces them.

-- Company of the database session, or null when none was chosen.
CREATE OR REPLACE FUNCTION korva.pkg_korva__get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('korva.empresa', true), '')::numeric
$$;

CREATE OR REPLACE PROCEDURE korva.pkg_korva__set_empresa(p_codigo_empresa numeric)
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM korva_fis.empresa e WHERE e.codigo_empresa = p_codigo_empresa) THEN
        RAISE EXCEPTION 'ORA-20001: Empresa % não cadastrada!', coalesce(public.ora_text(p_codigo_empresa), '');
    END IF;
    PERFORM set_config('korva.empresa', public.ora_text(p_codigo_empresa), false);
END $$;

-- The session reads dates as day, month, year ("05/03/2025").
CREATE OR REPLACE PROCEDURE korva.set_nls_parameters()
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('DateStyle', 'ISO, DMY', false);
END $$;

-- Rights of the logged-in user: 1 forbids; null (no user, unknown user) allows.
CREATE OR REPLACE FUNCTION korva.pkg_korva__get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT u.no_insert
      FROM korva.usuario u
     WHERE public.ora_upper(u.login) = public.ora_upper(nullif(current_setting('korva.usuario', true), ''))
$$;

CREATE OR REPLACE FUNCTION korva.pkg_korva__get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT u.no_update
      FROM korva.usuario u
     WHERE public.ora_upper(u.login) = public.ora_upper(nullif(current_setting('korva.usuario', true), ''))
$$;

CREATE OR REPLACE FUNCTION korva.pkg_korva__get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT u.no_delete
      FROM korva.usuario u
     WHERE public.ora_upper(u.login) = public.ora_upper(nullif(current_setting('korva.usuario', true), ''))
$$;

-- The message of the first pattern the raw text matches, else the raw text.
CREATE OR REPLACE FUNCTION korva.pkg_erro__mensagem_erro(p_texto text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT m.mensagem
                       FROM korva.mensagem_erro m
                      WHERE p_texto LIKE m.padrao ESCAPE ''
                      ORDER BY m.id_mensagem_erro
                      LIMIT 1),
                    p_texto)
$$;

CREATE OR REPLACE PROCEDURE korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO korva_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.descricao_erro
      FROM korva_fis.inconsistencia_pendente p
     WHERE p.sessao = public.ora_session_id();
END $$;

CREATE OR REPLACE PROCEDURE korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM korva_fis.inconsistencia_pendente
     WHERE sessao = public.ora_session_id();
END $$;

-- Copies a sheet with its items (parents remapped to the copies; a parent that is
-- not an item of the sheet is kept as it is, so the copy shows what the origin
-- shows), alternative units, processes, colours, item substitutes, item colours
-- and document. The new sheet takes its new key as code. Products stay with the
-- origin. A missing origin draws no key.
CREATE OR REPLACE PROCEDURE korva_pcp.pkg_ficha_tecnica__copiar(p_id_ficha_tecnica_origem numeric,
                                                                p_descricao_nova_ficha text)
LANGUAGE plpgsql AS $$
DECLARE
    v_sessao  numeric := public.ora_session_id();
    v_id_nova numeric;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM korva_pcp.ficha_tecnica f
                    WHERE f.id_ficha_tecnica = p_id_ficha_tecnica_origem) THEN
        RAISE EXCEPTION 'ORA-20001: Ficha técnica de origem % não encontrada!',
            coalesce(public.ora_text(p_id_ficha_tecnica_origem), '');
    END IF;

    v_id_nova := nextval('korva_pcp.sq_ficha_tecnica');

    INSERT INTO korva_pcp.ficha_tecnica
           (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, codigo_unidade_medida,
            fator, caminho_documento, arquivo_pdf, id_cor)
    SELECT v_id_nova, v_id_nova, f.tipo, p_descricao_nova_ficha, f.codigo_unidade_medida,
           f.fator, f.caminho_documento, f.arquivo_pdf, f.id_cor
      FROM korva_pcp.ficha_tecnica f
     WHERE f.id_ficha_tecnica = p_id_ficha_tecnica_origem;

    DELETE FROM korva_pcp.ficha_tecnica_copia WHERE sessao = v_sessao;

    INSERT INTO korva_pcp.ficha_tecnica_copia (sessao, id_origem, id_novo)
    SELECT v_sessao, o.id_ficha_tecnica_item, nextval('korva_pcp.sq_ficha_tecnica_item')
      FROM (SELECT i.id_ficha_tecnica_item
              FROM korva_pcp.ficha_tecnica_item i
             WHERE i.id_ficha_tecnica = p_id_ficha_tecnica_origem
             ORDER BY i.id_ficha_tecnica_item) o;

    INSERT INTO korva_pcp.ficha_tecnica_item
           (id_ficha_tecnica_item, id_ficha_tecnica, tipo, id_ficha_tecnica_item_pai,
            codigo_material, id_ficha_tecnica_componente, descricao, codigo_unidade_medida,
            quantidade, tipo_consumo_previsto, consumo_real, tipo_consumo_real,
            id_processo, id_cor, especie, tipo_embalagem, forma_consumo,
            alteracao_producao, gera_item_sub_op, sequencia)
    SELECT c.id_novo, v_id_nova, i.tipo,
           coalesce((SELECT p.id_novo
                       FROM korva_pcp.ficha_tecnica_copia p
                      WHERE p.sessao = c.sessao
                        AND p.id_origem = i.id_ficha_tecnica_item_pai),
                    i.id_ficha_tecnica_item_pai),
           i.codigo_material, i.id_ficha_tecnica_componente, i.descricao, i.codigo_unidade_medida,
           i.quantidade, i.tipo_consumo_previsto, i.consumo_real, i.tipo_consumo_real,
           i.id_processo, i.id_cor, i.especie, i.tipo_embalagem, i.forma_consumo,
           i.alteracao_producao, i.gera_item_sub_op, i.sequencia
      FROM korva_pcp.ficha_tecnica_copia c
      JOIN korva_pcp.ficha_tecnica_item i ON i.id_ficha_tecnica_item = c.id_origem
     WHERE c.sessao = v_sessao;

    INSERT INTO korva_pcp.ficha_tecnica_unidade
           (id_ficha_tecnica_unidade, id_ficha_tecnica, codigo_unidade_medida, fator)
    SELECT nextval('korva_pcp.sq_ficha_tecnica_unidade'), v_id_nova, u.codigo_unidade_medida, u.fator
      FROM (SELECT u.codigo_unidade_medida, u.fator
              FROM korva_pcp.ficha_tecnica_unidade u
             WHERE u.id_ficha_tecnica = p_id_ficha_tecnica_origem
             ORDER BY u.id_ficha_tecnica_unidade) u;

    INSERT INTO korva_pcp.ficha_tecnica_processo
           (id_ficha_tecnica_processo, id_ficha_tecnica, id_processo, agrupar_ordem_producao,
            agrupar_componente, agrupar_cor, exibir_materia_prima, ordem)
    SELECT nextval('korva_pcp.sq_ficha_tecnica_processo'), v_id_nova, p.id_processo,
           p.agrupar_ordem_producao, p.agrupar_componente, p.agrupar_cor,
           p.exibir_materia_prima, p.ordem
      FROM (SELECT p.id_processo, p.agrupar_ordem_producao, p.agrupar_componente, p.agrupar_cor,
                   p.exibir_materia_prima, p.ordem
              FROM korva_pcp.ficha_tecnica_processo p
             WHERE p.id_ficha_tecnica = p_id_ficha_tecnica_origem
             ORDER BY p.id_ficha_tecnica_processo) p;

    INSERT INTO korva_pcp.ficha_tecnica_cor (id_ficha_tecnica_cor, id_ficha_tecnica, id_cor)
    SELECT nextval('korva_pcp.sq_ficha_tecnica_cor'), v_id_nova, fc.id_cor
      FROM (SELECT fc.id_cor
              FROM korva_pcp.ficha_tecnica_cor fc
             WHERE fc.id_ficha_tecnica = p_id_ficha_tecnica_origem
             ORDER BY fc.id_ficha_tecnica_cor) fc;

    INSERT INTO korva_pcp.ficha_tecnica_item_sub
           (id_ficha_tecnica_item_sub, id_ficha_tecnica_item, codigo_material)
    SELECT nextval('korva_pcp.sq_ficha_tecnica_item_sub'), s.id_novo, s.codigo_material
      FROM (SELECT c.id_novo, s.codigo_material
              FROM korva_pcp.ficha_tecnica_copia c
              JOIN korva_pcp.ficha_tecnica_item_sub s ON s.id_ficha_tecnica_item = c.id_origem
             WHERE c.sessao = v_sessao
             ORDER BY s.id_ficha_tecnica_item_sub) s;

    INSERT INTO korva_pcp.ficha_tecnica_item_cor
           (id_ficha_tecnica_item_cor, id_ficha_tecnica_item, id_cor, codigo_material)
    SELECT nextval('korva_pcp.sq_ficha_tecnica_item_cor'), ic.id_novo, ic.id_cor, ic.codigo_material
      FROM (SELECT c.id_novo, ic.id_cor, ic.codigo_material
              FROM korva_pcp.ficha_tecnica_copia c
              JOIN korva_pcp.ficha_tecnica_item_cor ic ON ic.id_ficha_tecnica_item = c.id_origem
             WHERE c.sessao = v_sessao
             ORDER BY ic.id_ficha_tecnica_item_cor) ic;

    DELETE FROM korva_pcp.ficha_tecnica_copia WHERE sessao = v_sessao;
END $$;
