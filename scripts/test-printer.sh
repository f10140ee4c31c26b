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

# The backend stands for a printer: it prints on paper of the job's PageSize option, a custom size or
# one of the queue's named sizes, and on its default A4 for any other size, as a printer whose driver
# lacks that size would. The page's content keeps its place on that paper. It writes the result as PDF
# through Ghostscript into the folder named by its device URI (quillonpdf:/folder), under a temporary
# name first.
cat >"$bin/backend/quillonpdf" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'file quillonpdf "Quillon PDF" "PDF files in a folder"'
  exit 0
fi
folder=${DEVICE_URI#quillonpdf:}
input=${6:--}
size=$(printf '%s\n' "$5" | tr ' ' '\n' | sed -n 's/^PageSize=//p' | head -n 1)
case "$size" in
  Custom.*)
    paper=$(printf '%s\n' "${size#Custom.}" | awk -Fx '{
      f = 1; h = $2
      if (h ~ /mm$/) f = 72 / 25.4; else if (h ~ /cm$/) f = 72 / 2.54; else if (h ~ /in$/) f = 72
      printf "%.2f %.2f", $1 * f, h * f }') ;;
  Letter) paper="612 792" ;;
  *) paper="595.28 841.89" ;;
esac
width=${paper% *}
height=${paper#* }
part="$folder/.job-$1.part"
if gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dFIXEDMEDIA -dAutoRotatePages=/None \
    -dDEVICEWIDTHPOINTS="$width" -dDEVICEHEIGHTPOINTS="$height" -sOutputFile="$part" "$input" >&2; then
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

# A PPD of our own that takes PDF as it is: a PostScript queue would send the job through pdftops,
# which turns pages with a transparency group (cairo writes one on every page) into 300 dpi images.
# Any page size is accepted as a custom size.
ppd="$conf/quillon-pdf.ppd"
cat >"$ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QUILLON.PPD"
*Manufacturer: "Quillon"
*Product: "(Quillon test PDF)"
*ModelName: "Quillon test PDF"
*ShortNickName: "Quillon test PDF"
*NickName: "Quillon test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595.28 841.89"
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595.28 841.89"
*PaperDimension Letter/US Letter: "612 792"
*VariablePaperSize: True
*MaxMediaWidth: "100000"
*MaxMediaHeight: "100000"
*HWMargins: 0 0 0 0
*NonUIOrderDependency: 100 AnySetup *CustomPageSize
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 100000
*ParamCustomPageSize Height: 2 points 36 100000
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
PPD

export QUILLON_TEST_PRINTER=QuillonTestPdf
export QUILLON_TEST_PRINT_OUTPUT="$out"
lpadmin -p "$QUILLON_TEST_PRINTER" -E -v "quillonpdf:$out" -P "$ppd" 2>/dev/null
lpadmin -d "$QUILLON_TEST_PRINTER"

"$@"
