# Every example is in canonical form; a messy file is rewritten; what the
# canonical form cannot hold is refused, not dropped.
for f in examples/*.KivDlg; do kivdb fmt --check "$f"; done
kivdb fmt --check data/Messy.KivDlg
kivdb fmt data/Messy.KivDlg
kivdb fmt -i data/Messy.KivDlg
kivdb fmt --check data/Messy.KivDlg
cat data/Messy.KivDlg
kivdb fmt data/Commented.KivDlg
kivdb fmt -i data/Commented.KivDlg
head -n 1 data/Commented.KivDlg
# The loss check works in memory: a temporary directory that cannot be
# written changes nothing.
cp examples/Settings.KivDlg settings-copy.KivDlg
TMPDIR=/nonexistent/tmp kivdb fmt --check settings-copy.KivDlg
TMPDIR=/nonexistent/tmp kivdb fmt -i settings-copy.KivDlg
