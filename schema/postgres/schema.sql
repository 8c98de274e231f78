-- Tables of every schema the technical-sheet module touches, for PostgreSQL.
-- Each Oracle schema is a schema here; names are PostgreSQL's plain lower-case names,
-- which the database layer's translator maps Oracle's upper-case names onto.
-- Numbers are numeric, texts varchar, dates timestamp(0) (the layer makes the
-- session read "dd/mm/yyyy" text as day, month, year), large objects bytea.
-- Rows that belong to one database session (the host's parameters, the recorded
-- accounting inconsistencies, the scratch value lists) carry the session's number
-- (public.ora_session_id()) and are seen through a view that shows the current
-- session's rows only.
-- The script can run again on an existing database: it only adds what is missing.

CREATE SCHEMA IF NOT EXISTS korva;
CREATE SCHEMA IF NOT EXISTS korva_fis;
CREATE SCHEMA IF NOT EXISTS korva_mat;
CREATE SCHEMA IF NOT EXISTS korva_pcp;
CREATE SCHEMA IF NOT EXISTS korva_ven;

-- ---------------------------------------------------------------- korva
-- The host's parameters of every session; korva.korva_session shows the own ones.
CREATE TABLE IF NOT EXISTS korva.korva_session_por_sessao (
    sessao  bigint NOT NULL DEFAULT public.ora_session_id(),
    name    varchar(100),
    c_value varchar(4000),
    n_value numeric
);
CREATE INDEX IF NOT EXISTS ix_korva_session_sessao
    ON korva.korva_session_por_sessao (sessao, name);
CREATE OR REPLACE VIEW korva.korva_session AS
    SELECT s.name, s.c_value, s.n_value
      FROM korva.korva_session_por_sessao s
     WHERE s.sessao = public.ora_current_session_id();

-- Scratch value lists for IN conditions, one list per key, of every session;
-- korva.clausula_in shows, takes and deletes the own ones only.
CREATE TABLE IF NOT EXISTS korva.clausula_in_por_sessao (
    sessao   bigint NOT NULL DEFAULT public.ora_session_id(),
    chave    numeric(10) NOT NULL,
    numero   numeric,
    data     timestamp(0),
    caracter varchar(4000)
);
CREATE INDEX IF NOT EXISTS ix_clausula_in_sessao
    ON korva.clausula_in_por_sessao (sessao, chave, numero);
CREATE OR REPLACE VIEW korva.clausula_in AS
    SELECT c.chave, c.numero, c.data, c.caracter
      FROM korva.clausula_in_por_sessao c
     WHERE c.sessao = public.ora_current_session_id();

-- Users and their restrictions: 1 forbids, 0 or null allows.
CREATE TABLE IF NOT EXISTS korva.usuario (
    login     varchar(30) NOT NULL,
    nome      varchar(100),
    no_insert numeric(1) DEFAULT 0 NOT NULL,
    no_update numeric(1) DEFAULT 0 NOT NULL,
    no_delete numeric(1) DEFAULT 0 NOT NULL,
    CONSTRAINT pk_usuario PRIMARY KEY (login),
    CONSTRAINT ck_usuario_no_insert CHECK (no_insert IN (0, 1)),
    CONSTRAINT ck_usuario_no_update CHECK (no_update IN (0, 1)),
    CONSTRAINT ck_usuario_no_delete CHECK (no_delete IN (0, 1))
);

-- Raw error text patterns (LIKE) and the message the user sees; the lowest
-- id_mensagem_erro among the matching patterns wins.
CREATE TABLE IF NOT EXISTS korva.mensagem_erro (
    id_mensagem_erro numeric(6) NOT NULL,
    padrao           varchar(400) NOT NULL,
    mensagem         varchar(2000) NOT NULL,
    CONSTRAINT pk_mensagem_erro PRIMARY KEY (id_mensagem_erro)
);

-- ---------------------------------------------------------------- korva_fis
CREATE TABLE IF NOT EXISTS korva_fis.empresa (
    codigo_empresa     numeric(6) NOT NULL,
    razao_social       varchar(100),
    nome_fantasia      varchar(60),
    cnpj               varchar(18),
    inscricao_estadual varchar(20),
    endereco           varchar(100),
    cidade             varchar(60),
    uf                 varchar(2),
    telefone           varchar(20),
    logotipo           bytea,
    CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa)
);

-- Inconsistencies of the last failed accounting run of every session, as the error
-- list shows them; korva_fis.inconsistencia_contabilizacao shows the own ones.
CREATE TABLE IF NOT EXISTS korva_fis.inconsistencia_contabilizacao_por_sessao (
    sessao         bigint NOT NULL DEFAULT public.ora_session_id(),
    codigo_empresa numeric(6),
    data           timestamp(0),
    chave          numeric(15),
    especie        varchar(30),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX IF NOT EXISTS ix_inconsistencia_contabilizacao_sessao
    ON korva_fis.inconsistencia_contabilizacao_por_sessao (sessao);
CREATE OR REPLACE VIEW korva_fis.inconsistencia_contabilizacao AS
    SELECT i.codigo_empresa, i.data, i.chave, i.especie, i.documento, i.descricao_erro
      FROM korva_fis.inconsistencia_contabilizacao_por_sessao i
     WHERE i.sessao = public.ora_current_session_id();

-- What an accounting run found, per database session, until it is recorded
-- (grava_inconsistencia) or reset (zera_inconsistencia).
CREATE TABLE IF NOT EXISTS korva_fis.inconsistencia_pendente (
    sessao         numeric NOT NULL DEFAULT public.ora_session_id(),
    codigo_empresa numeric(6),
    data           timestamp(0),
    chave          numeric(15),
    especie        varchar(30),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX IF NOT EXISTS ix_inconsistencia_pendente_sessao
    ON korva_fis.inconsistencia_pendente (sessao);

-- ---------------------------------------------------------------- korva_mat
CREATE TABLE IF NOT EXISTS korva_mat.unidade_medida (
    codigo_unidade_medida varchar(6) NOT NULL,
    descricao             varchar(60),
    CONSTRAINT pk_unidade_medida PRIMARY KEY (codigo_unidade_medida)
);

CREATE TABLE IF NOT EXISTS korva_mat.material (
    codigo_material       numeric(10) NOT NULL,
    nome                  varchar(100),
    codigo_unidade_medida varchar(6),
    CONSTRAINT pk_material PRIMARY KEY (codigo_material)
);
CREATE INDEX IF NOT EXISTS ix_material_nome
    ON korva_mat.material (nome);

-- ---------------------------------------------------------------- korva_pcp masters
CREATE TABLE IF NOT EXISTS korva_pcp.cor (
    id_cor    numeric(10) NOT NULL,
    descricao varchar(60),
    CONSTRAINT pk_cor PRIMARY KEY (id_cor)
);

CREATE TABLE IF NOT EXISTS korva_pcp.processo (
    id_processo numeric(10) NOT NULL,
    descricao   varchar(60),
    CONSTRAINT pk_processo PRIMARY KEY (id_processo)
);

-- ---------------------------------------------------------------- technical sheets
-- Codes of the master tables (units, materials, processes, colours) carry no
-- foreign key: the masters belong to other modules, and the sheet screens store a
-- typed unit or process code as it is (their grids then leave such a row out).
-- Deleting a sheet takes its own rows along (items, units, processes, colours);
-- it is refused while another sheet uses it as a component or a product points to it.
-- The code is a number (a new sheet takes its key as code); a code bound as text
-- still finds it.
CREATE TABLE IF NOT EXISTS korva_pcp.ficha_tecnica (
    id_ficha_tecnica      numeric(15) NOT NULL,
    codigo_ficha_tecnica  numeric(15),
    tipo                  varchar(1),
    descricao             varchar(100),
    codigo_unidade_medida varchar(6),
    fator                 numeric,
    caminho_documento     varchar(500),
    arquivo_pdf           bytea,
    id_cor                numeric(10),
    CONSTRAINT pk_ficha_tecnica PRIMARY KEY (id_ficha_tecnica),
    CONSTRAINT ck_ficha_tecnica_tipo CHECK (tipo IN ('P', 'C'))
);
CREATE INDEX IF NOT EXISTS ix_ficha_tecnica_codigo
    ON korva_pcp.ficha_tecnica (codigo_ficha_tecnica);

-- Items form a tree inside one sheet through id_ficha_tecnica_item_pai. The parent
-- has no foreign key: the screens keep the tree whole themselves (no group with
-- members is deleted), and an item whose parent is gone only drops out of the view.
CREATE TABLE IF NOT EXISTS korva_pcp.ficha_tecnica_item (
    id_ficha_tecnica_item       numeric(15) NOT NULL,
    id_ficha_tecnica            numeric(15) NOT NULL,
    tipo                        varchar(1),
    id_ficha_tecnica_item_pai   numeric(15),
    codigo_material             numeric(10),
    id_ficha_tecnica_componente numeric(15),
    descricao                   varchar(100),
    codigo_unidade_medida       varchar(6),
    quantidade                  numeric,
    tipo_consumo_previsto       varchar(1),
    consumo_real                numeric,
    tipo_consumo_real           varchar(1),
    id_processo                 numeric(10),
    id_cor                      numeric(10),
    especie                     varchar(1),
    tipo_embalagem              varchar(1),
    forma_consumo               varchar(1),
    alteracao_producao          numeric(1) DEFAULT 0,
    gera_item_sub_op            numeric(1) DEFAULT 0,
    sequencia                   numeric(6),
    CONSTRAINT pk_ficha_tecnica_item PRIMARY KEY (id_ficha_tecnica_item),
    CONSTRAINT ck_fti_tipo CHECK (tipo IN ('M', 'G', 'C')),
    CONSTRAINT ck_fti_tipo_consumo_previsto CHECK (tipo_consumo_previsto IN ('F', 'U')),
    CONSTRAINT ck_fti_tipo_consumo_real CHECK (tipo_consumo_real IN ('F', 'U', 'P')),
    CONSTRAINT ck_fti_especie CHECK (especie IN ('E', 'I', 'M')),
    CONSTRAINT ck_fti_tipo_embalagem CHECK (tipo_embalagem IN ('P', 'S')),
    CONSTRAINT ck_fti_forma_consumo CHECK (forma_consumo IN ('P', 'R')),
    CONSTRAINT ck_fti_alteracao_producao CHECK (alteracao_producao IN (0, 1)),
    CONSTRAINT ck_fti_gera_item_sub_op CHECK (gera_item_sub_op IN (0, 1)),
    CONSTRAINT fk_fti_ficha FOREIGN KEY (id_ficha_tecnica)
        REFERENCES korva_pcp.ficha_tecnica (id_ficha_tecnica) ON DELETE CASCADE,
    CONSTRAINT fk_fti_componente FOREIGN KEY (id_ficha_tecnica_componente)
        REFERENCES korva_pcp.ficha_tecnica (id_ficha_tecnica)
);
CREATE INDEX IF NOT EXISTS ix_fti_ficha
    ON korva_pcp.ficha_tecnica_item (id_ficha_tecnica, sequencia);
CREATE INDEX IF NOT EXISTS ix_fti_pai
    ON korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item_pai);
-- By what an item names, then its sheet: the batch replacement finds a sheet's items
-- of one material or component without walking every sheet that uses it.
CREATE INDEX IF NOT EXISTS ix_fti_componente_ficha
    ON korva_pcp.ficha_tecnica_item (id_ficha_tecnica_componente, id_ficha_tecnica);
CREATE INDEX IF NOT EXISTS ix_fti_material_ficha
    ON korva_pcp.ficha_tecnica_item (codigo_material, id_ficha_tecnica);

CREATE TABLE IF NOT EXISTS korva_pcp.ficha_tecnica_unidade (
    id_ficha_tecnica_unidade numeric(15) NOT NULL,
    id_ficha_tecnica         numeric(15) NOT NULL,
    codigo_unidade_medida    varchar(6) NOT NULL,
    fator                    numeric,
    CONSTRAINT pk_ficha_tecnica_unidade PRIMARY KEY (id_ficha_tecnica_unidade),
    CONSTRAINT fk_ftu_ficha FOREIGN KEY (id_ficha_tecnica)
        REFERENCES korva_pcp.ficha_tecnica (id_ficha_tecnica) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS ix_ftu_ficha
    ON korva_pcp.ficha_tecnica_unidade (id_ficha_tecnica, codigo_unidade_medida);

CREATE TABLE IF NOT EXISTS korva_pcp.ficha_tecnica_processo (
    id_ficha_tecnica_processo numeric(15) NOT NULL,
    id_ficha_tecnica          numeric(15) NOT NULL,
    id_processo               numeric(10),
    agrupar_ordem_producao    numeric(1) DEFAULT 0,
    agrupar_componente        numeric(1) DEFAULT 0,
    agrupar_cor               numeric(1) DEFAULT 0,
    exibir_materia_prima      numeric(1) DEFAULT 0,
    ordem                     numeric(6),
    CONSTRAINT pk_ficha_tecnica_processo PRIMARY KEY (id_ficha_tecnica_processo),
    CONSTRAINT ck_ftp_agrupar_ordem_producao CHECK (agrupar_ordem_producao IN (0, 1)),
    CONSTRAINT ck_ftp_agrupar_componente CHECK (agrupar_componente IN (0, 1)),
    CONSTRAINT ck_ftp_agrupar_cor CHECK (agrupar_cor IN (0, 1)),
    CONSTRAINT ck_ftp_exibir_materia_prima CHECK (exibir_materia_prima IN (0, 1)),
    CONSTRAINT fk_ftp_ficha FOREIGN KEY (id_ficha_tecnica)
        REFERENCES korva_pcp.ficha_tecnica (id_ficha_tecnica) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS ix_ftp_ficha
    ON korva_pcp.ficha_tecnica_processo (id_ficha_tecnica, ordem);

-- Substitutes and colour materials belong to their item and go with it (the
-- screens themselves refuse to delete an item that still has substitutes).
CREATE TABLE IF NOT EXISTS korva_pcp.ficha_tecnica_item_sub (
    id_ficha_tecnica_item_sub numeric(15) NOT NULL,
    id_ficha_tecnica_item     numeric(15) NOT NULL,
    codigo_material           numeric(10) NOT NULL,
    CONSTRAINT pk_ficha_tecnica_item_sub PRIMARY KEY (id_ficha_tecnica_item_sub),
    CONSTRAINT uk_ftis_item_material UNIQUE (id_ficha_tecnica_item, codigo_material),
    CONSTRAINT fk_ftis_item FOREIGN KEY (id_ficha_tecnica_item)
        REFERENCES korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS ix_ftis_material
    ON korva_pcp.ficha_tecnica_item_sub (codigo_material);

CREATE TABLE IF NOT EXISTS korva_pcp.ficha_tecnica_cor (
    id_ficha_tecnica_cor numeric(15) NOT NULL,
    id_ficha_tecnica     numeric(15) NOT NULL,
    id_cor               numeric(10) NOT NULL,
    CONSTRAINT pk_ficha_tecnica_cor PRIMARY KEY (id_ficha_tecnica_cor),
    CONSTRAINT uk_ftc_ficha_cor UNIQUE (id_ficha_tecnica, id_cor),
    CONSTRAINT fk_ftc_ficha FOREIGN KEY (id_ficha_tecnica)
        REFERENCES korva_pcp.ficha_tecnica (id_ficha_tecnica) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS korva_pcp.ficha_tecnica_item_cor (
    id_ficha_tecnica_item_cor numeric(15) NOT NULL,
    id_ficha_tecnica_item     numeric(15) NOT NULL,
    id_cor                    numeric(10) NOT NULL,
    codigo_material           numeric(10),
    CONSTRAINT pk_ficha_tecnica_item_cor PRIMARY KEY (id_ficha_tecnica_item_cor),
    CONSTRAINT uk_ftic_item_cor UNIQUE (id_ficha_tecnica_item, id_cor),
    CONSTRAINT fk_ftic_item FOREIGN KEY (id_ficha_tecnica_item)
        REFERENCES korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item) ON DELETE CASCADE
);

-- Item keys of the sheet being copied and the keys of their copies, per session.
CREATE TABLE IF NOT EXISTS korva_pcp.ficha_tecnica_copia (
    sessao    numeric NOT NULL,
    id_origem numeric(15) NOT NULL,
    id_novo   numeric(15) NOT NULL,
    CONSTRAINT pk_ficha_tecnica_copia PRIMARY KEY (sessao, id_origem)
);

-- ---------------------------------------------------------------- korva_ven
-- A product keeps its sheet: a sheet that products point to cannot be deleted.
CREATE TABLE IF NOT EXISTS korva_ven.produto (
    codigo_produto   numeric(10) NOT NULL,
    descricao        varchar(100),
    id_ficha_tecnica numeric(15),
    CONSTRAINT pk_produto PRIMARY KEY (codigo_produto),
    CONSTRAINT fk_produto_ficha FOREIGN KEY (id_ficha_tecnica)
        REFERENCES korva_pcp.ficha_tecnica (id_ficha_tecnica)
);
CREATE INDEX IF NOT EXISTS ix_produto_ficha
    ON korva_ven.produto (id_ficha_tecnica);

-- ---------------------------------------------------------------- sequences
CREATE SEQUENCE IF NOT EXISTS korva_pcp.sq_ficha_tecnica;
CREATE SEQUENCE IF NOT EXISTS korva_pcp.sq_ficha_tecnica_item;
CREATE SEQUENCE IF NOT EXISTS korva_pcp.sq_ficha_tecnica_unidade;
CREATE SEQUENCE IF NOT EXISTS korva_pcp.sq_ficha_tecnica_processo;
CREATE SEQUENCE IF NOT EXISTS korva_pcp.sq_ficha_tecnica_item_sub;
CREATE SEQUENCE IF NOT EXISTS korva_pcp.sq_ficha_tecnica_cor;
CREATE SEQUENCE IF NOT EXISTS korva_pcp.sq_ficha_tecnica_item_cor;

-- ---------------------------------------------------------------- error messages
-- Patterns are written in the case the engines use; the first matching one wins.
INSERT INTO korva.mensagem_erro (id_mensagem_erro, padrao, mensagem) VALUES
(10, '%ORA-00001%',
 'Já existe um registro com os mesmos dados.
Verifique os valores informados.'),
(11, '%UNIQUE constraint failed%',
 'Já existe um registro com os mesmos dados.
Verifique os valores informados.'),
(12, '%duplicate key value violates unique constraint%',
 'Já existe um registro com os mesmos dados.
Verifique os valores informados.'),
(20, '%ORA-02292%',
 'O registro não pode ser excluído ou alterado:
existem outros registros que dependem dele.'),
(21, '%update or delete on table%violates foreign key constraint%',
 'O registro não pode ser excluído ou alterado:
existem outros registros que dependem dele.'),
(30, '%ORA-02291%',
 'O registro faz referência a um cadastro que não existe.
Verifique os códigos informados.'),
(31, '%insert or update on table%violates foreign key constraint%',
 'O registro faz referência a um cadastro que não existe.
Verifique os códigos informados.'),
(32, '%FOREIGN KEY constraint failed%',
 'Operação não permitida: o registro faz referência a um cadastro que não existe
ou existem outros registros que dependem dele.'),
(40, '%ORA-01400%',
 'Há um campo obrigatório não preenchido.'),
(41, '%ORA-01407%',
 'Há um campo obrigatório não preenchido.'),
(42, '%NOT NULL constraint failed%',
 'Há um campo obrigatório não preenchido.'),
(43, '%violates not-null constraint%',
 'Há um campo obrigatório não preenchido.'),
(50, '%ORA-02290%',
 'Um dos valores informados não é permitido.'),
(51, '%CHECK constraint failed%',
 'Um dos valores informados não é permitido.'),
(52, '%violates check constraint%',
 'Um dos valores informados não é permitido.'),
(60, '%ORA-12899%',
 'Um dos valores informados é maior do que o campo permite.'),
(61, '%ORA-01438%',
 'Um dos valores informados é maior do que o campo permite.'),
(62, '%string or blob too big%',
 'Um dos valores informados é maior do que o campo permite.'),
(63, '%value too long for type%',
 'Um dos valores informados é maior do que o campo permite.'),
(64, '%numeric field overflow%',
 'Um dos valores informados é maior do que o campo permite.'),
(70, '%ORA-01436%',
 'A estrutura de itens contém um ciclo: um item é subordinado a si mesmo.'),
(71, '%CONNECT BY loop%',
 'A estrutura de itens contém um ciclo: um item é subordinado a si mesmo.'),
(80, '%ORA-02289%',
 'Sequência não encontrada no banco de dados.
Avise o administrador do sistema.'),
(81, '%sequence%does not exist%',
 'Sequência não encontrada no banco de dados.
Avise o administrador do sistema.'),
(82, '%relation "%.sq%" does not exist%',
 'Sequência não encontrada no banco de dados.
Avise o administrador do sistema.')
ON CONFLICT (id_mensagem_erro) DO NOTHING;
