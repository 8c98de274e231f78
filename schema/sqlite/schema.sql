-- Tables of every schema the technical-sheet module touches, for SQLite.
-- A table keeps its schema inside its quoted name ("korva_pcp.ficha_tecnica");
-- the Oracle-dialect translator maps korva_pcp.ficha_tecnica onto it.
-- Dates are stored as text 'YYYY-MM-DD HH:MM:SS'.
-- The script can run again on an existing database: it only adds what is missing.

-- ---------------------------------------------------------------- korva
CREATE TABLE IF NOT EXISTS "korva.korva_session" (
    NAME    VARCHAR2(100),
    C_VALUE VARCHAR2(4000),
    N_VALUE NUMBER
);
CREATE INDEX IF NOT EXISTS "korva.ix_korva_session_name"
    ON "korva.korva_session" (NAME);

-- Scratch value lists for IN conditions, one list per key. The rows belong to the
-- connection that writes them: each connection works on a temporary table of this
-- name and shape of its own ("sys.session_tables"), and this one keeps no rows.
CREATE TABLE IF NOT EXISTS "korva.clausula_in" (
    CHAVE    NUMBER(10) NOT NULL,
    NUMERO   NUMBER,
    DATA     DATE,
    CARACTER VARCHAR2(4000)
);
CREATE INDEX IF NOT EXISTS "korva.ix_clausula_in_chave"
    ON "korva.clausula_in" (CHAVE, NUMERO);
INSERT OR IGNORE INTO "sys.session_tables" (NAME) VALUES ('korva.clausula_in');

-- Users and their restrictions: 1 forbids, 0 or null allows.
CREATE TABLE IF NOT EXISTS "korva.usuario" (
    LOGIN     VARCHAR2(30) NOT NULL,
    NOME      VARCHAR2(100),
    NO_INSERT NUMBER(1) DEFAULT 0 NOT NULL,
    NO_UPDATE NUMBER(1) DEFAULT 0 NOT NULL,
    NO_DELETE NUMBER(1) DEFAULT 0 NOT NULL,
    CONSTRAINT pk_usuario PRIMARY KEY (LOGIN),
    CONSTRAINT ck_usuario_no_insert CHECK (NO_INSERT IN (0, 1)),
    CONSTRAINT ck_usuario_no_update CHECK (NO_UPDATE IN (0, 1)),
    CONSTRAINT ck_usuario_no_delete CHECK (NO_DELETE IN (0, 1))
);

-- Raw error text patterns (LIKE) and the message the user sees; the lowest
-- ID_MENSAGEM_ERRO among the matching patterns wins.
CREATE TABLE IF NOT EXISTS "korva.mensagem_erro" (
    ID_MENSAGEM_ERRO NUMBER(6) NOT NULL,
    PADRAO           VARCHAR2(400) NOT NULL,
    MENSAGEM         VARCHAR2(2000) NOT NULL,
    CONSTRAINT pk_mensagem_erro PRIMARY KEY (ID_MENSAGEM_ERRO)
);

-- ---------------------------------------------------------------- korva_fis
CREATE TABLE IF NOT EXISTS "korva_fis.empresa" (
    CODIGO_EMPRESA     NUMBER(6) NOT NULL,
    RAZAO_SOCIAL       VARCHAR2(100),
    NOME_FANTASIA      VARCHAR2(60),
    CNPJ               VARCHAR2(18),
    INSCRICAO_ESTADUAL VARCHAR2(20),
    ENDERECO           VARCHAR2(100),
    CIDADE             VARCHAR2(60),
    UF                 VARCHAR2(2),
    TELEFONE           VARCHAR2(20),
    LOGOTIPO           BLOB,
    CONSTRAINT pk_empresa PRIMARY KEY (CODIGO_EMPRESA)
);

-- Inconsistencies of the last failed accounting run, as the error list shows them.
CREATE TABLE IF NOT EXISTS "korva_fis.inconsistencia_contabilizacao" (
    CODIGO_EMPRESA NUMBER(6),
    DATA           DATE,
    CHAVE          NUMBER(15),
    ESPECIE        VARCHAR2(30),
    DOCUMENTO      VARCHAR2(60),
    DESCRICAO_ERRO VARCHAR2(4000)
);

-- What an accounting run found, per database session, until it is recorded
-- (grava_inconsistencia) or reset (zera_inconsistencia).
CREATE TABLE IF NOT EXISTS "korva_fis.inconsistencia_pendente" (
    SESSAO         NUMBER NOT NULL,
    CODIGO_EMPRESA NUMBER(6),
    DATA           DATE,
    CHAVE          NUMBER(15),
    ESPECIE        VARCHAR2(30),
    DOCUMENTO      VARCHAR2(60),
    DESCRICAO_ERRO VARCHAR2(4000)
);
CREATE INDEX IF NOT EXISTS "korva_fis.ix_inconsistencia_pendente_sessao"
    ON "korva_fis.inconsistencia_pendente" (SESSAO);

-- ---------------------------------------------------------------- korva_mat
CREATE TABLE IF NOT EXISTS "korva_mat.unidade_medida" (
    CODIGO_UNIDADE_MEDIDA VARCHAR2(6) NOT NULL,
    DESCRICAO             VARCHAR2(60),
    CONSTRAINT pk_unidade_medida PRIMARY KEY (CODIGO_UNIDADE_MEDIDA)
);

CREATE TABLE IF NOT EXISTS "korva_mat.material" (
    CODIGO_MATERIAL       NUMBER(10) NOT NULL,
    NOME                  VARCHAR2(100),
    CODIGO_UNIDADE_MEDIDA VARCHAR2(6),
    CONSTRAINT pk_material PRIMARY KEY (CODIGO_MATERIAL)
);
CREATE INDEX IF NOT EXISTS "korva_mat.ix_material_nome"
    ON "korva_mat.material" (NOME);

-- ---------------------------------------------------------------- korva_pcp masters
CREATE TABLE IF NOT EXISTS "korva_pcp.cor" (
    ID_COR    NUMBER(10) NOT NULL,
    DESCRICAO VARCHAR2(60),
    CONSTRAINT pk_cor PRIMARY KEY (ID_COR)
);

CREATE TABLE IF NOT EXISTS "korva_pcp.processo" (
    ID_PROCESSO NUMBER(10) NOT NULL,
    DESCRICAO   VARCHAR2(60),
    CONSTRAINT pk_processo PRIMARY KEY (ID_PROCESSO)
);

-- ---------------------------------------------------------------- technical sheets
-- Codes of the master tables (units, materials, processes, colours) carry no
-- foreign key: the masters belong to other modules, and the sheet screens store a
-- typed unit or process code as it is (their grids then leave such a row out).
-- Deleting a sheet takes its own rows along (items, units, processes, colours);
-- it is refused while another sheet uses it as a component or a product points to it.
-- The code is a number (a new sheet takes its key as code); a code bound as text
-- still finds it.
CREATE TABLE IF NOT EXISTS "korva_pcp.ficha_tecnica" (
    ID_FICHA_TECNICA      NUMBER(15) NOT NULL,
    CODIGO_FICHA_TECNICA  NUMBER(15),
    TIPO                  VARCHAR2(1),
    DESCRICAO             VARCHAR2(100),
    CODIGO_UNIDADE_MEDIDA VARCHAR2(6),
    FATOR                 NUMBER,
    CAMINHO_DOCUMENTO     VARCHAR2(500),
    ARQUIVO_PDF           BLOB,
    ID_COR                NUMBER(10),
    CONSTRAINT pk_ficha_tecnica PRIMARY KEY (ID_FICHA_TECNICA),
    CONSTRAINT ck_ficha_tecnica_tipo CHECK (TIPO IN ('P', 'C'))
);
CREATE INDEX IF NOT EXISTS "korva_pcp.ix_ficha_tecnica_codigo"
    ON "korva_pcp.ficha_tecnica" (CODIGO_FICHA_TECNICA);

-- Lists of three codes are checked with OR: SQLite builds a temporary table for
-- every IN list longer than two, once per inserted row.
-- Items form a tree inside one sheet through ID_FICHA_TECNICA_ITEM_PAI. The parent
-- has no foreign key: the screens keep the tree whole themselves (no group with
-- members is deleted), and an item whose parent is gone only drops out of the view.
CREATE TABLE IF NOT EXISTS "korva_pcp.ficha_tecnica_item" (
    ID_FICHA_TECNICA_ITEM       NUMBER(15) NOT NULL,
    ID_FICHA_TECNICA            NUMBER(15) NOT NULL,
    TIPO                        VARCHAR2(1),
    ID_FICHA_TECNICA_ITEM_PAI   NUMBER(15),
    CODIGO_MATERIAL             NUMBER(10),
    ID_FICHA_TECNICA_COMPONENTE NUMBER(15),
    DESCRICAO                   VARCHAR2(100),
    CODIGO_UNIDADE_MEDIDA       VARCHAR2(6),
    QUANTIDADE                  NUMBER,
    TIPO_CONSUMO_PREVISTO       VARCHAR2(1),
    CONSUMO_REAL                NUMBER,
    TIPO_CONSUMO_REAL           VARCHAR2(1),
    ID_PROCESSO                 NUMBER(10),
    ID_COR                      NUMBER(10),
    ESPECIE                     VARCHAR2(1),
    TIPO_EMBALAGEM              VARCHAR2(1),
    FORMA_CONSUMO               VARCHAR2(1),
    ALTERACAO_PRODUCAO          NUMBER(1) DEFAULT 0,
    GERA_ITEM_SUB_OP            NUMBER(1) DEFAULT 0,
    SEQUENCIA                   NUMBER(6),
    CONSTRAINT pk_ficha_tecnica_item PRIMARY KEY (ID_FICHA_TECNICA_ITEM),
    CONSTRAINT ck_fti_tipo CHECK (TIPO = 'M' OR TIPO = 'G' OR TIPO = 'C'),
    CONSTRAINT ck_fti_tipo_consumo_previsto CHECK (TIPO_CONSUMO_PREVISTO IN ('F', 'U')),
    CONSTRAINT ck_fti_tipo_consumo_real CHECK (TIPO_CONSUMO_REAL = 'F' OR TIPO_CONSUMO_REAL = 'U' OR TIPO_CONSUMO_REAL = 'P'),
    CONSTRAINT ck_fti_especie CHECK (ESPECIE = 'E' OR ESPECIE = 'I' OR ESPECIE = 'M'),
    CONSTRAINT ck_fti_tipo_embalagem CHECK (TIPO_EMBALAGEM IN ('P', 'S')),
    CONSTRAINT ck_fti_forma_consumo CHECK (FORMA_CONSUMO IN ('P', 'R')),
    CONSTRAINT ck_fti_alteracao_producao CHECK (ALTERACAO_PRODUCAO IN (0, 1)),
    CONSTRAINT ck_fti_gera_item_sub_op CHECK (GERA_ITEM_SUB_OP IN (0, 1)),
    CONSTRAINT fk_fti_ficha FOREIGN KEY (ID_FICHA_TECNICA)
        REFERENCES "korva_pcp.ficha_tecnica" (ID_FICHA_TECNICA) ON DELETE CASCADE,
    CONSTRAINT fk_fti_componente FOREIGN KEY (ID_FICHA_TECNICA_COMPONENTE)
        REFERENCES "korva_pcp.ficha_tecnica" (ID_FICHA_TECNICA)
);
CREATE INDEX IF NOT EXISTS "korva_pcp.ix_fti_ficha"
    ON "korva_pcp.ficha_tecnica_item" (ID_FICHA_TECNICA, SEQUENCIA);
CREATE INDEX IF NOT EXISTS "korva_pcp.ix_fti_pai"
    ON "korva_pcp.ficha_tecnica_item" (ID_FICHA_TECNICA_ITEM_PAI);
-- By what an item names, then its sheet: the batch replacement finds a sheet's items
-- of one material or component without walking every sheet that uses it.
CREATE INDEX IF NOT EXISTS "korva_pcp.ix_fti_componente_ficha"
    ON "korva_pcp.ficha_tecnica_item" (ID_FICHA_TECNICA_COMPONENTE, ID_FICHA_TECNICA);
CREATE INDEX IF NOT EXISTS "korva_pcp.ix_fti_material_ficha"
    ON "korva_pcp.ficha_tecnica_item" (CODIGO_MATERIAL, ID_FICHA_TECNICA);

CREATE TABLE IF NOT EXISTS "korva_pcp.ficha_tecnica_unidade" (
    ID_FICHA_TECNICA_UNIDADE NUMBER(15) NOT NULL,
    ID_FICHA_TECNICA         NUMBER(15) NOT NULL,
    CODIGO_UNIDADE_MEDIDA    VARCHAR2(6) NOT NULL,
    FATOR                    NUMBER,
    CONSTRAINT pk_ficha_tecnica_unidade PRIMARY KEY (ID_FICHA_TECNICA_UNIDADE),
    CONSTRAINT fk_ftu_ficha FOREIGN KEY (ID_FICHA_TECNICA)
        REFERENCES "korva_pcp.ficha_tecnica" (ID_FICHA_TECNICA) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS "korva_pcp.ix_ftu_ficha"
    ON "korva_pcp.ficha_tecnica_unidade" (ID_FICHA_TECNICA, CODIGO_UNIDADE_MEDIDA);

CREATE TABLE IF NOT EXISTS "korva_pcp.ficha_tecnica_processo" (
    ID_FICHA_TECNICA_PROCESSO NUMBER(15) NOT NULL,
    ID_FICHA_TECNICA          NUMBER(15) NOT NULL,
    ID_PROCESSO               NUMBER(10),
    AGRUPAR_ORDEM_PRODUCAO    NUMBER(1) DEFAULT 0,
    AGRUPAR_COMPONENTE        NUMBER(1) DEFAULT 0,
    AGRUPAR_COR               NUMBER(1) DEFAULT 0,
    EXIBIR_MATERIA_PRIMA      NUMBER(1) DEFAULT 0,
    ORDEM                     NUMBER(6),
    CONSTRAINT pk_ficha_tecnica_processo PRIMARY KEY (ID_FICHA_TECNICA_PROCESSO),
    CONSTRAINT ck_ftp_agrupar_ordem_producao CHECK (AGRUPAR_ORDEM_PRODUCAO IN (0, 1)),
    CONSTRAINT ck_ftp_agrupar_componente CHECK (AGRUPAR_COMPONENTE IN (0, 1)),
    CONSTRAINT ck_ftp_agrupar_cor CHECK (AGRUPAR_COR IN (0, 1)),
    CONSTRAINT ck_ftp_exibir_materia_prima CHECK (EXIBIR_MATERIA_PRIMA IN (0, 1)),
    CONSTRAINT fk_ftp_ficha FOREIGN KEY (ID_FICHA_TECNICA)
        REFERENCES "korva_pcp.ficha_tecnica" (ID_FICHA_TECNICA) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS "korva_pcp.ix_ftp_ficha"
    ON "korva_pcp.ficha_tecnica_processo" (ID_FICHA_TECNICA, ORDEM);

-- Substitutes and colour materials belong to their item and go with it (the
-- screens themselves refuse to delete an item that still has substitutes).
CREATE TABLE IF NOT EXISTS "korva_pcp.ficha_tecnica_item_sub" (
    ID_FICHA_TECNICA_ITEM_SUB NUMBER(15) NOT NULL,
    ID_FICHA_TECNICA_ITEM     NUMBER(15) NOT NULL,
    CODIGO_MATERIAL           NUMBER(10) NOT NULL,
    CONSTRAINT pk_ficha_tecnica_item_sub PRIMARY KEY (ID_FICHA_TECNICA_ITEM_SUB),
    CONSTRAINT uk_ftis_item_material UNIQUE (ID_FICHA_TECNICA_ITEM, CODIGO_MATERIAL),
    CONSTRAINT fk_ftis_item FOREIGN KEY (ID_FICHA_TECNICA_ITEM)
        REFERENCES "korva_pcp.ficha_tecnica_item" (ID_FICHA_TECNICA_ITEM) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS "korva_pcp.ix_ftis_material"
    ON "korva_pcp.ficha_tecnica_item_sub" (CODIGO_MATERIAL);

CREATE TABLE IF NOT EXISTS "korva_pcp.ficha_tecnica_cor" (
    ID_FICHA_TECNICA_COR NUMBER(15) NOT NULL,
    ID_FICHA_TECNICA     NUMBER(15) NOT NULL,
    ID_COR               NUMBER(10) NOT NULL,
    CONSTRAINT pk_ficha_tecnica_cor PRIMARY KEY (ID_FICHA_TECNICA_COR),
    CONSTRAINT uk_ftc_ficha_cor UNIQUE (ID_FICHA_TECNICA, ID_COR),
    CONSTRAINT fk_ftc_ficha FOREIGN KEY (ID_FICHA_TECNICA)
        REFERENCES "korva_pcp.ficha_tecnica" (ID_FICHA_TECNICA) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS "korva_pcp.ficha_tecnica_item_cor" (
    ID_FICHA_TECNICA_ITEM_COR NUMBER(15) NOT NULL,
    ID_FICHA_TECNICA_ITEM     NUMBER(15) NOT NULL,
    ID_COR                    NUMBER(10) NOT NULL,
    CODIGO_MATERIAL           NUMBER(10),
    CONSTRAINT pk_ficha_tecnica_item_cor PRIMARY KEY (ID_FICHA_TECNICA_ITEM_COR),
    CONSTRAINT uk_ftic_item_cor UNIQUE (ID_FICHA_TECNICA_ITEM, ID_COR),
    CONSTRAINT fk_ftic_item FOREIGN KEY (ID_FICHA_TECNICA_ITEM)
        REFERENCES "korva_pcp.ficha_tecnica_item" (ID_FICHA_TECNICA_ITEM) ON DELETE CASCADE
);

-- Item keys of the sheet being copied and the keys of their copies, per session.
CREATE TABLE IF NOT EXISTS "korva_pcp.ficha_tecnica_copia" (
    SESSAO    NUMBER NOT NULL,
    ID_ORIGEM NUMBER(15) NOT NULL,
    ID_NOVO   NUMBER(15) NOT NULL,
    CONSTRAINT pk_ficha_tecnica_copia PRIMARY KEY (SESSAO, ID_ORIGEM)
);

-- ---------------------------------------------------------------- korva_ven
-- A product keeps its sheet: a sheet that products point to cannot be deleted.
CREATE TABLE IF NOT EXISTS "korva_ven.produto" (
    CODIGO_PRODUTO   NUMBER(10) NOT NULL,
    DESCRICAO        VARCHAR2(100),
    ID_FICHA_TECNICA NUMBER(15),
    CONSTRAINT pk_produto PRIMARY KEY (CODIGO_PRODUTO),
    CONSTRAINT fk_produto_ficha FOREIGN KEY (ID_FICHA_TECNICA)
        REFERENCES "korva_pcp.ficha_tecnica" (ID_FICHA_TECNICA)
);
CREATE INDEX IF NOT EXISTS "korva_ven.ix_produto_ficha"
    ON "korva_ven.produto" (ID_FICHA_TECNICA);

-- ---------------------------------------------------------------- sequences
INSERT OR IGNORE INTO "sys.sequences" (NAME) VALUES ('korva_pcp.sq_ficha_tecnica');
INSERT OR IGNORE INTO "sys.sequences" (NAME) VALUES ('korva_pcp.sq_ficha_tecnica_item');
INSERT OR IGNORE INTO "sys.sequences" (NAME) VALUES ('korva_pcp.sq_ficha_tecnica_unidade');
INSERT OR IGNORE INTO "sys.sequences" (NAME) VALUES ('korva_pcp.sq_ficha_tecnica_processo');
INSERT OR IGNORE INTO "sys.sequences" (NAME) VALUES ('korva_pcp.sq_ficha_tecnica_item_sub');
INSERT OR IGNORE INTO "sys.sequences" (NAME) VALUES ('korva_pcp.sq_ficha_tecnica_cor');
INSERT OR IGNORE INTO "sys.sequences" (NAME) VALUES ('korva_pcp.sq_ficha_tecnica_item_cor');

-- ---------------------------------------------------------------- error messages
-- Patterns are written in the case the engines use; the first matching one wins.
INSERT OR IGNORE INTO "korva.mensagem_erro" (ID_MENSAGEM_ERRO, PADRAO, MENSAGEM) VALUES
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
Avise o administrador do sistema.');
