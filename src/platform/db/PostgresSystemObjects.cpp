/*
 * Supplies one SQL script that sets up the tables, the sequence and the functions with which
 * PostgreSQL imitates Oracle. Numbers turned to text meet in ora_text: ora_to_char, ora_rpad,
 * ora_lpad, ora_upper and ora_lower pass them through it, so a change there reaches them too.
 * Session numbers start in ora_session_id, which draws one from the sequence and stores it in a
 * setting; ora_sys_context asks it for SESSIONID, while ora_current_session_id only reads the
 * setting and gives NULL when no number was drawn. Text that ora_to_number or the one-argument
 * ora_to_date cannot read raises an exception with Oracle's code.
 */
#include "PostgresSystemObjects.h"

namespace korva::db {

// The script has to be sent by the simple protocol: a prepared statement takes one command, and
// splitting at semicolons would cut the function bodies between their $$ marks. On a database that
// has the objects already, CREATE TABLE IF NOT EXISTS leaves a table as it is, so a column added
// here does not reach it, and CREATE OR REPLACE FUNCTION refuses a changed return type or argument
// name. The row of dual is inserted only when the table is empty, so a second run adds no second
// row.
QString postgresSystemObjects()
{
    // Order counts: by default PostgreSQL checks the body of a LANGUAGE sql function when it is
    // created, so ora_text(numeric) must come before the functions that call it. The raw literal
    // keeps the backslashes of the patterns as they are. Worked values: ora_text(0.50) is trimmed
    // to 0.5 and loses its zero, giving .5; -0.50 gives -.5 and 12.00 gives 12. ora_concat('a',
    // NULL, 'b') gives ab, ora_rpad('ab', 4.9) cuts the length to 4 and adds two spaces,
    // ora_trunc(15.79, 1) gives 15.7, and ora_to_date('5/3/2025') is 5 March 2025 at midnight.
    return QStringLiteral(R"SQL(
CREATE TABLE IF NOT EXISTS public.dual (dummy varchar(1));
INSERT INTO public.dual (dummy) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM public.dual);

-- Role passwords as salted SHA-256 hashes, checked by the client: the password
-- itself never reaches the server nor its log.
CREATE TABLE IF NOT EXISTS public.ora_roles (
    name          text PRIMARY KEY,
    salt          text,
    password_hash text
);

-- A number per database session, drawn on first use and kept in the session's
-- settings: USERENV SESSIONID, and what per-session rows are marked with.
CREATE SEQUENCE IF NOT EXISTS public.ora_session_seq;

CREATE OR REPLACE FUNCTION public.ora_session_id() RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_id text := current_setting('userenv.sessionid', true);
BEGIN
    IF v_id IS NULL OR v_id = '' THEN
        v_id := nextval('public.ora_session_seq')::text;
        PERFORM set_config('userenv.sessionid', v_id, false);
    END IF;
    RETURN v_id::bigint;
END $$;

-- The session's number when it has one; rows of other sessions never match it.
CREATE OR REPLACE FUNCTION public.ora_current_session_id() RETURNS bigint
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('userenv.sessionid', true), '')::bigint
$$;

CREATE OR REPLACE FUNCTION public.ora_sys_context(p_namespace text, p_attribute text) RETURNS text
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    IF upper(p_namespace) = 'USERENV' AND upper(p_attribute) = 'SESSIONID' THEN
        RETURN public.ora_session_id()::text;
    END IF;
    RETURN nullif(current_setting(lower(p_namespace) || '.' || lower(p_attribute), true), '');
END $$;

-- A value as Oracle writes it when it is joined to text: numbers without
-- trailing zeros and without the zero before the point (.5), dates as stored.
CREATE OR REPLACE FUNCTION public.ora_text(p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN t LIKE '0.%' THEN substr(t, 2)
                WHEN t LIKE '-0.%' THEN '-' || substr(t, 3)
                ELSE t END
      FROM (SELECT trim_scale(p)::text AS t) s
$$;
CREATE OR REPLACE FUNCTION public.ora_text(p double precision) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(p::numeric) $$;
CREATE OR REPLACE FUNCTION public.ora_text(p integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT p::text $$;
CREATE OR REPLACE FUNCTION public.ora_text(p bigint) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT p::text $$;
CREATE OR REPLACE FUNCTION public.ora_text(p text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT p $$;
CREATE OR REPLACE FUNCTION public.ora_text(p timestamp) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(p, 'YYYY-MM-DD HH24:MI:SS') $$;

-- a || b || c: NULL operands are skipped, an empty result is NULL.
CREATE OR REPLACE FUNCTION public.ora_concat(VARIADIC p text[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(array_to_string(p, ''), '') $$;

CREATE OR REPLACE FUNCTION public.ora_to_number(p text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF p IS NULL THEN
        RETURN NULL;
    END IF;
    IF btrim(p) !~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN
        RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
    RETURN btrim(p)::numeric;
END $$;
CREATE OR REPLACE FUNCTION public.ora_to_number(p text, p_format text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_to_number(p) $$;
CREATE OR REPLACE FUNCTION public.ora_to_number(p numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT p $$;

-- Oracle's date picture elements (DD, MM, YYYY, HH24, MI, SS) mean the same to to_char.
CREATE OR REPLACE FUNCTION public.ora_to_char(p timestamp, p_format text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT nullif(to_char(p, p_format), '') $$;
CREATE OR REPLACE FUNCTION public.ora_to_char(p timestamp) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(p) $$;
CREATE OR REPLACE FUNCTION public.ora_to_char(p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(p) $$;
CREATE OR REPLACE FUNCTION public.ora_to_char(p numeric, p_format text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(p) $$;
CREATE OR REPLACE FUNCTION public.ora_to_char(p text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT p $$;

-- Text in the module's format (dd/mm/yyyy [hh24:mi:ss]) or as stored (yyyy-mm-dd ...).
CREATE OR REPLACE FUNCTION public.ora_to_date(p text) RETURNS timestamp(0)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v text := btrim(p);
BEGIN
    IF v IS NULL OR v = '' THEN
        RETURN NULL;
    ELSIF v ~ '^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?$' THEN
        RETURN to_timestamp(v, 'YYYY-MM-DD HH24:MI:SS')::timestamp(0);
    ELSIF v ~ '^\d{1,2}/\d{1,2}/\d{4}( \d{1,2}:\d{2}(:\d{2})?)?$' THEN
        RETURN to_timestamp(v, 'DD/MM/YYYY HH24:MI:SS')::timestamp(0);
    END IF;
    RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected';
END $$;
CREATE OR REPLACE FUNCTION public.ora_to_date(p text, p_format text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT to_timestamp(p, p_format)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION public.ora_to_date(p timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT p::timestamp(0) $$;

CREATE OR REPLACE FUNCTION public.ora_rpad(p text, p_length numeric, p_fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_length < 1 THEN NULL ELSE nullif(rpad(p, trunc(p_length)::integer, p_fill), '') END
$$;
CREATE OR REPLACE FUNCTION public.ora_rpad(p numeric, p_length numeric, p_fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_rpad(public.ora_text(p), p_length, p_fill) $$;
CREATE OR REPLACE FUNCTION public.ora_lpad(p text, p_length numeric, p_fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_length < 1 THEN NULL ELSE nullif(lpad(p, trunc(p_length)::integer, p_fill), '') END
$$;
CREATE OR REPLACE FUNCTION public.ora_lpad(p numeric, p_length numeric, p_fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_lpad(public.ora_text(p), p_length, p_fill) $$;

CREATE OR REPLACE FUNCTION public.ora_instr(p text, p_part text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT strpos(p, p_part) $$;

CREATE OR REPLACE FUNCTION public.ora_trunc(p numeric, p_places numeric DEFAULT 0) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(p, trunc(p_places)::integer) $$;
CREATE OR REPLACE FUNCTION public.ora_trunc(p timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', p)::timestamp(0) $$;

-- Oracle's GREATEST and LEAST give NULL when any argument is NULL.
CREATE OR REPLACE FUNCTION public.ora_greatest(VARIADIC p anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN array_position(p, NULL) IS NOT NULL THEN NULL ELSE (SELECT max(x) FROM unnest(p) x) END
$$;
CREATE OR REPLACE FUNCTION public.ora_least(VARIADIC p anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN array_position(p, NULL) IS NOT NULL THEN NULL ELSE (SELECT min(x) FROM unnest(p) x) END
$$;

-- The walk of CONNECT BY stops with Oracle's error when a row is its own ancestor.
CREATE OR REPLACE FUNCTION public.ora_connect_by_check(p_path text, p_key text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF strpos(p_path, p_key) > 0 THEN
        RAISE EXCEPTION 'ORA-01436: CONNECT BY loop in user data';
    END IF;
    RETURN 1;
END $$;

-- Upper and lower case of every letter (ação -> AÇÃO), whatever the database's locale.
DO $$
DECLARE
    v_collation text := CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_collation WHERE collname = 'und-x-icu')
                             THEN ' COLLATE "und-x-icu"' ELSE '' END;
BEGIN
    EXECUTE format('CREATE OR REPLACE FUNCTION public.ora_upper(p text) RETURNS text LANGUAGE sql IMMUTABLE AS '
                   '$f$ SELECT upper(p%s) $f$', v_collation);
    EXECUTE format('CREATE OR REPLACE FUNCTION public.ora_lower(p text) RETURNS text LANGUAGE sql IMMUTABLE AS '
                   '$f$ SELECT lower(p%s) $f$', v_collation);
    EXECUTE format('CREATE OR REPLACE FUNCTION public.ora_initcap(p text) RETURNS text LANGUAGE sql IMMUTABLE AS '
                   '$f$ SELECT initcap(p%s) $f$', v_collation);
END $$;
CREATE OR REPLACE FUNCTION public.ora_upper(p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(p) $$;
CREATE OR REPLACE FUNCTION public.ora_lower(p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_text(p) $$;
)SQL");
}

} // namespace korva::db
