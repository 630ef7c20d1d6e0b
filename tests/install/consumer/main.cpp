// Uses both installed libraries through the one umbrella header.
#include <kivdb/kivdb.h>

#include <cstdio>

int main() {
    KivString name = GetDLGString(101);
    KivUnicodeString title("Réglages");
    KivDBComponent button;
    button.SetKind(101);
    button.SetTitle(title);
    if (name != "KivDlgPushButton" || button.GetDialogClass() != "KivDlgPushButton" ||
        button.GetTitle() != title) {
        std::puts("unexpected answer from the installed library");
        return 1;
    }
    // The runtime road with a description that is nowhere: 0, and the
    // reader's reason.
    auto* dialog = new KivDlgDialog(static_cast<KivDialog*>(nullptr), "Missing", 0);
    KivDialogBuilder builder("Missing");
    KivString why;
    const bool refused = builder.Build(dialog) == 0 && builder.GetError(why) == 1 &&
                         why == "Unable to access to : Missing";
    dialog->Release();
    if (!refused) {
        std::printf("a missing description gave no reason: \"%s\"\n", why.CastToCharPtr());
        return 1;
    }
    return 0;
}
