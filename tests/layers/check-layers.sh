#!/usr/bin/env bash
# Checks the source tree's layers: a file includes headers of its own folder or of a lower layer only,
# and the core (everything below the window layer) includes no window header: no window, control,
# sizer, menu or dialog of the toolkit. Prints every include that breaks a rule and fails when one does.
# Usage: check-layers.sh SOURCE_DIR
set -euo pipefail
cd "${1:?source folder}"

# Folders from the bottom up, one rank a line; folders of one rank are peers and do not include each
# other. A subfolder (objects/linear) belongs to its folder unless it is a layer itself (app/logic).
RANKS='platform
objects
symbols2d
render
layout
data
app/logic panels/logic
panels dialogs
app'
# The ranks below the window layer: the core library.
CORE_RANKS=7

# The toolkit's window headers.
WINDOW_HEADERS='^wx/(wx|window|nonownedwnd|toplevel|frame|dialog|panel|scrolwin|sizer|wrapsizer|gbsizer|control|ctrlsub|button|bmpbuttn|tglbtn|anybutton|checkbox|radiobut|radiobox|choice|combobox|bmpcbox|odcombo|listbox|checklst|listctrl|treectrl|textctrl|stattext|statbmp|statline|statbox|spinctrl|spinbutt|slider|gauge|notebook|bookctrl|choicebk|listbook|toolbar|statusbr|menu|menuitem|popupwin|tipwin|tooltip|msgdlg|filedlg|dirdlg|fontdlg|colordlg|textdlg|choicdlg|numdlg|progdlg|wizard|splitter|collpane|hyperlink|srchctrl|clrpicker|filepicker|fontpicker|dataview|grid|uiaction|caret|richtext/[a-z]+|stc/stc|html/[a-z]+|aui/[a-z]+|generic/[a-z]+)[.]h$'

# Includes the rules allow, as file:header. The prompts seam is the one place below the window layer
# that opens the toolkit's standard dialogs: every other message and file choice goes through it, so
# that tests can answer them.
ALLOWED='platform/Prompts.cpp:wx/dirdlg.h
platform/Prompts.cpp:wx/filedlg.h
platform/Prompts.cpp:wx/msgdlg.h'

mapfile -t folders < <(echo "$RANKS" | tr ' ' '\n')
files=()
for folder in "${folders[@]}"; do
    [[ -d $folder ]] && mapfile -t -O "${#files[@]}" files < <(find "$folder" -name '*.h' -o -name '*.cpp')
done
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)

awk -v ranks="$RANKS" -v coreRanks="$CORE_RANKS" -v windowHeaders="$WINDOW_HEADERS" -v allowed="$ALLOWED" '
BEGIN {
    n = split(ranks, lines, "\n")
    for (k = 1; k <= n; ++k) {
        m = split(lines[k], members, " ")
        for (j = 1; j <= m; ++j)
            rankOf[members[j]] = k
    }
    split(allowed, entries, "\n")
    for (e in entries)
        isAllowed[entries[e]] = 1
    failures = 0
}
# The layer folder of a path: the longest layer folder that holds it ("" for none).
function layerOf(path,    best, folder) {
    best = ""
    for (folder in rankOf)
        if (index(path, folder "/") == 1 && length(folder) > length(best))
            best = folder
    return best
}
FNR == 1 {
    layer = layerOf(FILENAME)
    core = rankOf[layer] <= coreRanks
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
    included = $0
    sub(/^[^"]*"/, "", included)
    sub(/".*/, "", included)
    target = layerOf(included)
    if (target != "" && !((FILENAME ":" included) in isAllowed) && (rankOf[target] > rankOf[layer] || (rankOf[target] == rankOf[layer] && target != layer))) {
        printf "%s includes \"%s\", a layer above or beside its own (%s)\n", FILENAME, included, layer
        ++failures
    }
}
core && /^[ \t]*#[ \t]*include[ \t]*</ {
    header = $0
    sub(/^[^<]*</, "", header)
    sub(/>.*/, "", header)
    if (header ~ windowHeaders && !((FILENAME ":" header) in isAllowed)) {
        printf "%s includes the window header <%s>, below the window layer\n", FILENAME, header
        ++failures
    }
}
END {
    if (failures > 0) {
        printf "%d include(s) break the layers\n", failures
        exit 1
    }
    printf "Layers: %d files checked, every include points down\n", ARGC - 1
}' "${files[@]}"
