// The builder facade: a dialog fills itself from its named description.
//
//   KivDialogBuilder builder("Settings");
//   builder.Build(this);                     // this: the dialog's own widget
//   KivDialog* ok = builder.GetDialog("OK");
//
// Build loads the description "<name>.KivDlg" along KivMsgCatalogPath
// without its catalog texts, applies the root's settings to the given widget,
// builds the root's children under it and drops the description. Every
// further Build loads the description again and adds the new widgets to the
// same names.
//
// A copy keeps the description name and shares the source's generator, and
// so the widgets' names, from then on (a copy made before the first
// successful Build gets a generator of its own). The generator goes with the
// last builder holding it.
#pragma once

#include <memory>

#include "host/strings.h"

class KivDialog;
class KivDBDialogGenerator;

class KivDialogBuilder {
public:
    KivDialogBuilder();
    explicit KivDialogBuilder(const KivString& description_name);
    KivDialogBuilder(const KivDialogBuilder& other);
    KivDialogBuilder& operator=(const KivDialogBuilder& other);
    ~KivDialogBuilder();

    // 1 when the description was loaded and its tree (if any) applied; 0 for
    // an empty description name, a description that cannot be loaded, or a
    // parent widget that is not of the class of the description's root
    // (nothing is built then). With a null parent nothing is built and a
    // successful load still gives 1.
    int Build(KivDialog* parent);
    // Why the last Build answered 0: copies the reader's message for a
    // description that cannot be loaded ("Unable to access to : Settings"
    // when no directory of the search path holds it, "Line 3 : ..." for a
    // fault in the text), or the builder's own for an empty name or a parent
    // of another class, and answers 1. After a Build that answered 1, and
    // before the first Build, the message is empty and the answer 0.
    int GetError(KivString& message) const;
    // The widget built for the node of that name (the newest, when a name
    // was built twice), or null; the parent given to Build is not one.
    KivDialog* GetDialog(const KivString& name) const;

private:
    KivString description_name_;
    std::shared_ptr<KivDBDialogGenerator> generator_;  // made by the first successful load
    KivString error_;                                   // why the last Build answered 0
};
