#include "tests/codegen/differences.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string_view>

#include "model/conversions.h"
#include "model/kinds.h"

namespace kivcodegen {

namespace {

using W = WidgetRecord;
using Calls = std::vector<KivDlgCall>;

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The call's arguments are these numbers.
bool ArgumentsAre(const KivDlgCall& call, std::initializer_list<double> values) {
    if (call.arguments.size() != values.size()) return false;
    std::size_t i = 0;
    for (double v : values)
        if (Number(call.arguments[i++]) != v) return false;
    return true;
}

template <typename When>
void Erase(Calls& calls, std::string_view method, When when) {
    std::erase_if(calls, [&](const KivDlgCall& c) { return c.method == method && when(c); });
}
void Erase(Calls& calls, std::string_view method) {
    Erase(calls, method, [](const KivDlgCall&) { return true; });
}
bool Has(const Calls& calls, std::string_view method) {
    return std::any_of(calls.begin(), calls.end(), [&](const KivDlgCall& c) { return c.method == method; });
}

// The calls of the listed methods in the listed order, the others after them.
void Order(Calls& calls, const std::vector<std::string_view>& methods) {
    auto rank = [&](const KivDlgCall& c) {
        auto at = std::find(methods.begin(), methods.end(), c.method);
        return at - methods.begin();
    };
    std::stable_sort(calls.begin(), calls.end(),
                     [&](const KivDlgCall& a, const KivDlgCall& b) { return rank(a) < rank(b); });
}

// The real arguments (the first `count`) as "%f" prints them.
void SixDecimals(Calls& calls, std::string_view method, std::size_t count) {
    for (KivDlgCall& call : calls) {
        if (call.method != method) continue;
        for (std::size_t i = 0; i < count && i < call.arguments.size(); ++i) {
            char text[64];
            std::snprintf(text, sizeof text, "%f", Number(call.arguments[i]));
            call.arguments[i] = text;
        }
    }
}

// The style bits the generated code names for a kind.
std::uint64_t NamedStyle(int kind, std::uint64_t style) {
    std::string ignored;
    std::uint64_t named = AppendStyleNames(ignored, kind, style);
    if (KindOrNone(kind).own_grid) named |= KivDlgGridLayout;
    return named;
}

// The builder's order of the settings of the value controls; the calls of
// other methods follow.
struct SettingsOrder {
    int kind;
    std::vector<std::string_view> methods;
};
const SettingsOrder kBuilderOrders[] = {
    {105, {"SetGridConstraints", "SetVisibleTextWidth", "SetVisibleColumnCount", "SetVisibleLineCount",
           "SetColumnTitles"}},
    {106, {"SetGridConstraints", "SetVisibleTextHeight", "SetVisibleTextWidth", "SetMagnitude", "SetUnit",
           "SetPrecision"}},
    {107, {"SetGridConstraints", "SetVisibleTextHeight", "SetVisibleTextWidth", "SetMaxCharacterWidth",
           "SetMagnitude", "SetUnit", "SetPrecision"}},
    {108, {"SetGridConstraints", "SetVisibleTextWidth", "SetMinMaxStep", "SetRange", "SetFormat", "SetUnit",
           "SetMagnitude", "SetPrecision"}},
};

void BuilderOrder(W& g) {
    for (const SettingsOrder& order : kBuilderOrders)
        if (order.kind == g.kind) Order(g.calls, order.methods);
}

const std::vector<Difference> kDifferences = {
    {{111, 112},
     "custom components and parameter editors are made by their custom code; the builder makes no widget for them",
     [](W& g, W&) { g.dropped = true; }},
    {{},
     "the generated code names only the style bits of the kind's writing list (and KivDlgGridLayout for the kinds "
     "with a grid of their own); the builder passes the node's flags",
     [](W&, W& b) {
         if (!b.root) b.style = NamedStyle(b.kind, b.style);
     }},
    {{11, 105, 106, 107, 108, 109, 110, 123},
     "the generated code places a widget in its parent's grid after its other settings, the builder before them",
     [](W& g, W&) { std::stable_partition(g.calls.begin(), g.calls.end(), [](const KivDlgCall& c) {
         return c.method == "SetGridConstraints";
     }); }},
    {{105, 106, 107, 108},
     "the generated code sets a control's values in its emitters' order, the builder in its own",
     [](W& g, W&) { BuilderOrder(g); }},
    {{1, 2, 3, 4, 11},
     "the generated code sets a size unless height and width are both 0, the builder only when neither is",
     [](W& g, W&) {
         Erase(g.calls, "SetRectDimensions", [](const KivDlgCall& c) {
             return c.arguments.size() > 3 && (Number(c.arguments[2]) == 0 || Number(c.arguments[3]) == 0);
         });
     }},
    {{2},
     "the builder passes the default button always, 0 included; the generated code only one that is set",
     [](W&, W& b) { Erase(b.calls, "SetDefaultButton", [](const KivDlgCall& c) { return ArgumentsAre(c, {0}); }); }},
    {{13},
     "the builder selects the active page (page -1 when none is set); the generated code leaves it to the toolkit",
     [](W&, W& b) { Erase(b.calls, "SetSelectedPage"); }},
    {{14},
     "the builder does not place a tab page in its container's grid; the generated code does when it has spans",
     [](W& g, W&) { Erase(g.calls, "SetGridConstraints"); }},
    {{102, 103, 132, 133},
     "the builder passes the check state always; the generated code only a checked one",
     [](W&, W& b) { Erase(b.calls, "SetState", [](const KivDlgCall& c) { return !ArgumentsAre(c, {0x40000, 1}); }); }},
    {{105},
     "the generated code hides columns and sets column text widths, which the builder does not pass on",
     [](W& g, W&) {
         Erase(g.calls, "SetColumnVisibility");
         Erase(g.calls, "SetColumnTextWidth");
     }},
    {{105},
     "the generated code sets the column titles and the visible column count also when there are none; the "
     "builder only when there are",
     [](W& g, W&) {
         Erase(g.calls, "SetColumnTitles", [](const KivDlgCall& c) { return Number(c.arguments.at(0)) <= 0; });
         Erase(g.calls, "SetVisibleColumnCount", [](const KivDlgCall& c) { return ArgumentsAre(c, {0}); });
     }},
    {{105},
     "the generated code looks the column titles up in the message catalog when it runs; the builder loads no texts",
     [](W& g, W& b) {
         for (Calls* calls : {&g.calls, &b.calls})
             for (KivDlgCall& c : *calls)
                 if (c.method == "SetColumnTitles") c.arguments.resize(1);
     }},
    {{108},
     "a KivDlgSpnDouble spinner gets its unit or else its magnitude from the builder, both from the generated code",
     [](W& g, W&) {
         if (Has(g.calls, "SetUnit")) Erase(g.calls, "SetMagnitude");
     }},
    {{108, 109},
     "the generated code writes real numbers with six decimals; the builder passes them as they are",
     [](W& g, W& b) {
         for (Calls* calls : {&g.calls, &b.calls}) {
             SixDecimals(*calls, "SetRange", g.kind == 108 ? 3 : 2);
             SixDecimals(*calls, "SetMinMaxStep", 3);
         }
     }},
    {{123},
     "the builder makes a progress bar insensitive; the generated code leaves it as the toolkit makes it",
     [](W&, W& b) { Erase(b.calls, "SetSensitivity"); }},
};

bool Same(const W& a, const W& b) {
    return a.dropped == b.dropped && a.style == b.style &&
           std::equal(a.calls.begin(), a.calls.end(), b.calls.begin(), b.calls.end(),
                      [](const KivDlgCall& x, const KivDlgCall& y) {
                          return x.method == y.method && x.arguments == y.arguments;
                      });
}

bool Concerns(const Difference& d, int kind) {
    return d.kinds.empty() || std::find(d.kinds.begin(), d.kinds.end(), kind) != d.kinds.end();
}

}  // namespace

const std::vector<Difference>& Differences() { return kDifferences; }

void Reconcile(std::vector<WidgetRecord>& generated, std::vector<WidgetRecord>& built, std::vector<bool>* met) {
    std::map<std::string, WidgetRecord*> by_name;
    for (WidgetRecord& b : built) by_name[b.name] = &b;
    WidgetRecord none;
    for (WidgetRecord& g : generated) {
        auto found = by_name.find(g.name);
        WidgetRecord& b = found == by_name.end() ? none : *found->second;
        for (std::size_t i = 0; i < kDifferences.size(); ++i) {
            if (!Concerns(kDifferences[i], g.kind)) continue;
            const W g_before = g, b_before = b;
            kDifferences[i].reconcile(g, b);
            if (met && !(Same(g, g_before) && Same(b, b_before))) (*met)[i] = true;
        }
    }
}

}  // namespace kivcodegen
