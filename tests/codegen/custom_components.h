// The application classes that the custom code of the descriptions makes.
#pragma once

#include "host/widgets.h"

class Chart : public KivDialog {
public:
    Chart(KivDialog* parent, const KivString& name) : KivDialog(parent, name, 0) {}
};

class KivDrawingArea : public KivDialog {
public:
    KivDrawingArea(KivDialog* parent, const KivString& name) : KivDialog(parent, name, 0) {}
};

class KivSearchField : public KivDialog {
public:
    KivSearchField(KivDialog* parent, const KivString& name, int /*columns*/) : KivDialog(parent, name, 0) {}
};

inline KivDialog* MakeEditor(KivDialog* parent) { return new KivDialog(parent, "Params", 0); }
