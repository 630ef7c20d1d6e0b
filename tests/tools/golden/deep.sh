# 3,000 nested frames: no line of `show` or `build` grows with the depth
# (past 64 levels a line keeps that indent and starts with its depth), and
# no catalog finding grows with its key, which holds the node's whole path.
# Each run is summed up: its first lines, the lines around the indent's
# bound, what --find printed, and how many lines there are and how long the
# longest is.
awk 'BEGIN {
    print "KivDlgDialog Deep\n{\n}"
    for (i = 1; i <= 3000; i++) printf "KivDlgFrame F%d\n{\n  FATHER = %s;\n}\n", i, i == 1 ? "Deep" : "F" (i - 1)
}' >Deep.KivDlg
awk 'BEGIN { for (i = 1; i <= 1000; i++) key = key "Gone" i "."; print key "Title = \"gone\";" }' >Deep.KivMsg
summary() {
    awk -v from="$1" -v to="$2" '
        /^(\$ kivdb|--- |GetDialog)/ { print; next }
        { ++n; if (length($0) > longest) longest = length($0) }
        n <= 2 || (n >= from && n <= to) { print }
        END { print n " lines, the longest of " longest " characters" }'
}
kivdb show Deep.KivDlg | summary 64 67
kivdb build Deep.KivDlg --find F2999 | summary 64 67
kivdb catalogs Deep.KivDlg | summary 2999 3002
