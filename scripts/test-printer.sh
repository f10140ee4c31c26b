#!/usr/bin/env bash
# Runs a command (the test run) with a private CUPS server whose default queue turns every job into a
# PDF file in an output folder. Everything lives in a temporary folder: nothing under /etc/cups is read
# or written. The server is stopped when the command ends, however it ends.
# Exports CUPS_SERVER (the server's socket; lp, lpstat, lpadmin and GTK's print backend honour it),
# QUILLON_TEST_PRINTER (the queue's name) and QUILLON_TEST_PRINT_OUTPUT (the folder of printed PDFs,
# one file "job-N.pdf" per job, renamed into place once complete).
set -euo pipefail

root=$(mktemp -d /tmp/quillon-cups.XXXXXX)
# The filters run as the server's unprivileged user: they must reach the spool below this folder.
chmod 755 "$root"
cupsd_pid=""
stop_printer() {
  if [[ -n "$cupsd_pid" ]]; then
    kill -TERM "$cupsd_pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$root"
}
trap stop_printer EXIT

conf="$root/conf"
out="$root/output"
bin="$root/bin"
mkdir -p "$conf" "$out" "$bin/backend" "$root/spool" "$root/tmp" "$root/cache" "$root/state" "$root/log"
chmod 1777 "$root/tmp"

# The server's programs: the system's filters and helpers, and a backend folder of our own.
for dir in /usr/lib/cups/*/; do
  name=$(basename "$dir")
  [[ "$name" == backend ]] || ln -s "$dir" "$bin/$name"
done

# The backend receives the job as PostScript from the queue's filter chain and writes it as PDF into the
# folder named by its device URI (quillonpdf:/folder), under a temporary name first.
cat >"$bin/backend/quillonpdf" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'file quillonpdf "Quillon PDF" "PDF files in a folder"'
  exit 0
fi
folder=${DEVICE_URI#quillonpdf:}
input=${6:--}
part="$folder/.job-$1.part"
if gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -sOutputFile="$part" "$input" >&2; then
  chmod 644 "$part"
  mv "$part" "$folder/job-$1.pdf"
  exit 0
fi
rm -f "$part"
echo "ERROR: Ghostscript could not convert job $1" >&2
exit 1
BACKEND
# Mode 0700: the server runs such a backend as its own user, which may write to the output folder.
chmod 700 "$bin/backend/quillonpdf"

socket="$root/cups.sock"
cat >"$conf/cupsd.conf" <<CONF
Listen $socket
Browsing No
WebInterface No
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$conf/cups-files.conf" <<CONF
ServerRoot $conf
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin $bin
DataDir /usr/share/cups
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
Printcap $root/printcap
CONF

/usr/sbin/cupsd -f -c "$conf/cupsd.conf" -s "$conf/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$socket"
for _ in $(seq 1 300); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "test-printer: cupsd did not start; its log:" >&2
  cat "$root/log/error_log" >&2 2>/dev/null || true
  exit 1
fi

export QUILLON_TEST_PRINTER=QuillonTestPdf
export QUILLON_TEST_PRINT_OUTPUT="$out"
ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
lpadmin -p "$QUILLON_TEST_PRINTER" -E -v "quillonpdf:$out" -P "$ppd" 2>/dev/null
lpadmin -d "$QUILLON_TEST_PRINTER"

"$@"
