#!/usr/bin/env bash
# Runs a command (the test run) with a PostgreSQL and a MariaDB server on loopback, each in a private
# data folder with a test database, user and password, reached through the ODBC drivers that Debian's
# packages registered. The servers are stopped when the command ends, however it ends.
# Exports QUILLON_TEST_PG_PORT, QUILLON_TEST_MARIADB_PORT, QUILLON_TEST_DB_NAME, QUILLON_TEST_DB_USER,
# QUILLON_TEST_DB_PASSWORD, QUILLON_TEST_PG_ODD_USER, QUILLON_TEST_PG_ODD_DB and QUILLON_TEST_PG_LATIN1_DB.
set -euo pipefail

root=$(mktemp -d /tmp/quillon-servers.XXXXXX)
chmod 755 "$root"
pg_pid=""
maria_pid=""
stop_servers() {
  if [[ -n "$pg_pid" ]]; then kill "$pg_pid" 2>/dev/null || true; fi
  if [[ -n "$maria_pid" ]]; then kill "$maria_pid" 2>/dev/null || true; fi
  for pid in $pg_pid $maria_pid; do
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  rm -rf "$root"
}
trap stop_servers EXIT

# Waits up to 60 s for a check to pass; prints the server's log and fails otherwise.
wait_for() {
  local name=$1 log=$2; shift 2
  for _ in $(seq 1 600); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "test-servers: $name did not start; its log:" >&2
  cat "$log" >&2 || true
  exit 1
}


export QUILLON_TEST_DB_NAME=quillon_test
export QUILLON_TEST_DB_USER=quillon
export QUILLON_TEST_DB_PASSWORD="Qs-$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
# Ports away from the default ones, chosen per run so that two runs do not meet.
export QUILLON_TEST_PG_PORT=$((20000 + RANDOM % 20000))
export QUILLON_TEST_MARIADB_PORT=$((QUILLON_TEST_PG_PORT + 1))

# The seed both servers get; the column types differ in name only.
# $2 double type, $3 bit type, $4 binary type, $5 the bytes 01 FF 00 41, $6 and $7 true and false,
# $8 an empty binary value, $9 a text type that holds 70,000 characters.
seed() {
  cat <<SQL
CREATE TABLE items (id INTEGER, small SMALLINT, big BIGINT, price $2, flag $3, name VARCHAR(2000), data $4);
INSERT INTO items VALUES (1, 7, 9000000000, 3.14159, $6, 'Ærø straße 北京', $5);
INSERT INTO items VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO items VALUES (42, -3, -1, 2.5, $7, 'plain', $8);
CREATE TABLE victim (v INTEGER);
INSERT INTO victim VALUES (1), (2);
CREATE TABLE texts (id INTEGER, t $9);
INSERT INTO texts VALUES (1, 'ØSTERGADE 12'), (2, 'Ørsted A/S'), (3, '日付 2024'), (4, 'יוסי כהן'),
  (5, 'Әлем Ù Ú Û'), (6, REPEAT('Ø', 70000));
SQL
}

# PostgreSQL, run by its service user: it refuses to run as root.
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
pg_dir="$root/pg"
install -d -o postgres -g postgres "$pg_dir"
runuser -u postgres -- "$pg_bin/initdb" -D "$pg_dir/data" -U postgres --auth-local=trust \
  --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$pg_dir/initdb.log" 2>&1 ||
  { cat "$pg_dir/initdb.log" >&2; exit 1; }
runuser -u postgres -- "$pg_bin/postgres" -D "$pg_dir/data" -p "$QUILLON_TEST_PG_PORT" \
  -c listen_addresses=127.0.0.1 -c unix_socket_directories="$pg_dir" -c fsync=off >"$pg_dir/server.log" 2>&1 &
pg_pid=$!
wait_for PostgreSQL "$pg_dir/server.log" runuser -u postgres -- "$pg_bin/pg_isready" -q -h "$pg_dir" -p "$QUILLON_TEST_PG_PORT"
pg_sql() { runuser -u postgres -- psql -q -v ON_ERROR_STOP=1 -h "$pg_dir" -p "$QUILLON_TEST_PG_PORT" -U postgres "$@"; }
pg_sql -d postgres -c "CREATE USER $QUILLON_TEST_DB_USER PASSWORD '$QUILLON_TEST_DB_PASSWORD'" \
  -c "CREATE DATABASE $QUILLON_TEST_DB_NAME OWNER $QUILLON_TEST_DB_USER"
# A database in a character set of one byte a letter, which the server writes out in UTF-8 for the
# driver: exported as QUILLON_TEST_PG_LATIN1_DB.
export QUILLON_TEST_PG_LATIN1_DB=quillon_latin1
pg_sql -d postgres -c "CREATE DATABASE $QUILLON_TEST_PG_LATIN1_DB OWNER $QUILLON_TEST_DB_USER ENCODING 'LATIN1' \
  LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"
# A user and a database whose names hold the characters a connection string gives a meaning: ";" and
# "}". Exported as QUILLON_TEST_PG_ODD_USER and QUILLON_TEST_PG_ODD_DB, with the same password.
export QUILLON_TEST_PG_ODD_USER='qs;user}x' QUILLON_TEST_PG_ODD_DB='qs;db}x'
pg_sql -d postgres -c "CREATE USER \"$QUILLON_TEST_PG_ODD_USER\" PASSWORD '$QUILLON_TEST_DB_PASSWORD'" \
  -c "CREATE DATABASE \"$QUILLON_TEST_PG_ODD_DB\" OWNER \"$QUILLON_TEST_PG_ODD_USER\""
{ echo "SET ROLE $QUILLON_TEST_DB_USER;"
  seed "" "DOUBLE PRECISION" "BOOLEAN" "BYTEA" "'\\x01ff0041'::bytea" true false "''::bytea" TEXT
  echo "CREATE TABLE \"x\"\"; DROP TABLE items; --\" (v INTEGER); INSERT INTO \"x\"\"; DROP TABLE items; --\" VALUES (5);"
  echo "CREATE FUNCTION steal() RETURNS INTEGER LANGUAGE sql AS 'INSERT INTO victim VALUES (99); SELECT 1';"
} | pg_sql -d "$QUILLON_TEST_DB_NAME"
# dblink, whose statements run through a connection of their own, past the session's read-only state.
pg_sql -d "$QUILLON_TEST_DB_NAME" -c "CREATE EXTENSION dblink"

# MariaDB, run by its service user.
maria_dir="$root/mariadb"
install -d -o mysql -g mysql "$maria_dir"
mariadb-install-db --user=mysql --datadir="$maria_dir/data" --skip-test-db --auth-root-authentication-method=socket \
  >"$maria_dir/install.log" 2>&1 || { cat "$maria_dir/install.log" >&2; exit 1; }
/usr/sbin/mariadbd --no-defaults --user=mysql --datadir="$maria_dir/data" --port="$QUILLON_TEST_MARIADB_PORT" \
  --bind-address=127.0.0.1 --socket="$maria_dir/mysqld.sock" --pid-file="$maria_dir/mysqld.pid" \
  --skip-log-bin --innodb-buffer-pool-size=16M --max-allowed-packet=80M --log-error="$maria_dir/server.log" &
maria_pid=$!
wait_for MariaDB "$maria_dir/server.log" mariadb-admin --socket="$maria_dir/mysqld.sock" -u root ping
{ echo "CREATE DATABASE $QUILLON_TEST_DB_NAME CHARACTER SET utf8mb4;"
  echo "CREATE USER '$QUILLON_TEST_DB_USER'@'%' IDENTIFIED BY '$QUILLON_TEST_DB_PASSWORD';"
  echo "GRANT SELECT ON $QUILLON_TEST_DB_NAME.* TO '$QUILLON_TEST_DB_USER'@'%';"
  echo "USE $QUILLON_TEST_DB_NAME;"
  seed "" "DOUBLE" "BIT(1)" "VARBINARY(64)" "X'01FF0041'" "b'1'" "b'0'" "X''" MEDIUMTEXT
  echo "CREATE TABLE \`x\`\`; DROP TABLE items; --\` (v INTEGER); INSERT INTO \`x\`\`; DROP TABLE items; --\` VALUES (5);"
  # Unsigned integers beyond the signed range of their size: MariaDB's alone.
  echo "CREATE TABLE counters (id INTEGER, n BIGINT UNSIGNED, m INT UNSIGNED);"
  echo "INSERT INTO counters VALUES (1, 18446744073709551615, 4294967295), (2, 9223372036854775808, 0);"
  # A database whose name the test database's matches as a pattern ("_" stands for any one letter),
  # which the test user may read too: its tables are not the test database's.
  echo "CREATE DATABASE quillonXtest; CREATE TABLE quillonXtest.elsewhere (v INTEGER);"
  echo "GRANT SELECT ON quillonXtest.* TO '$QUILLON_TEST_DB_USER'@'%';"
  # What a query might write if it were let: the table "victim" and, through a function that writes it,
  # files anywhere the server may write.
  echo "GRANT INSERT, DELETE ON $QUILLON_TEST_DB_NAME.victim TO '$QUILLON_TEST_DB_USER'@'%';"
  echo "GRANT FILE ON *.* TO '$QUILLON_TEST_DB_USER'@'%';"
  echo "DELIMITER //"
  echo "CREATE FUNCTION steal() RETURNS INTEGER MODIFIES SQL DATA BEGIN INSERT INTO victim VALUES (99); RETURN 1; END//"
  echo "DELIMITER ;"
  echo "GRANT EXECUTE ON FUNCTION $QUILLON_TEST_DB_NAME.steal TO '$QUILLON_TEST_DB_USER'@'%';"
} | mariadb --socket="$maria_dir/mysqld.sock" -u root --default-character-set=utf8mb4

# The ODBC drivers as Debian's packages register them in /etc/odbcinst.ini, under their own names: the
# tests connect the way the program does on a user's machine.
unset ODBCSYSINI ODBCINSTINI
for driver in "PostgreSQL Unicode" "MariaDB Unicode" "MDBTools" "FreeTDS"; do
  if ! odbcinst -q -d -n "$driver" >/dev/null 2>&1; then
    echo "test-servers: the ODBC driver \"$driver\" is not registered; run scripts/install-packages.sh" >&2
    exit 1
  fi
done

"$@"
