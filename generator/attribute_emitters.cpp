// Sizes, ranges, magnitudes, the default button, the notify text and the
// check state: a line only for what differs from the node's defaults.
#include <string>
#include <string_view>
#include <vector>

#include "model/conversions.h"
#include "generator/generator_private.h"
#include "model/component_node.h"
#include "model/container_node.h"

namespace {

// One value, written unless it is 0, in a code line and a description line.
template <int (KivDBComponent::*Get)() const, KivDBFormatText Code, KivDBFormatText Save>
void EmitCommon(KivDBEmit& emit, const KivDBNodeView& view) {
    const int value = (view.component->*Get)();
    if (value == 0) return;
    if (emit.code())
        emit.Line<Code>(emit.CallPrefix(view.node), value);
    else
        emit.Line<Save>(value);
}

// An integer range (written unless 0 to 100) and a third value (unless 10).
template <int (KivDBComponent::*Third)() const, KivDBFormatText CodeRange, KivDBFormatText CodeThird,
          KivDBFormatText SaveThird>
void EmitIntRange(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* c = view.component;
    const int minimum = c->GetIntRangeMin(), maximum = c->GetIntRangeMax();
    const int third = (c->*Third)();
    if (minimum != 0 || maximum != 100) {
        if (emit.code()) {
            emit.Line<CodeRange>(emit.CallPrefix(view.node), minimum, maximum);
        } else {
            emit.Line<"  MIN = %d;\n">(minimum);
            emit.Line<"  MAX = %d;\n">(maximum);
        }
    }
    if (third == 10) return;
    if (emit.code())
        emit.Line<CodeThird>(emit.CallPrefix(view.node), third);
    else
        emit.Line<SaveThird>(third);
}

// The body of a C++ string literal holding the text: quotes, backslashes
// and control characters escaped (octal, which takes at most three digits,
// so no following character joins the escape), and the second of two
// question marks escaped so that no trigraph is read. Other bytes (UTF-8)
// stay as they are.
std::string CppLiteralBody(std::string_view text) {
    std::string body;
    body.reserve(text.size());
    char previous = '\0';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': body += "\\\""; break;
        case '\\': body += "\\\\"; break;
        case '\n': body += "\\n"; break;
        case '\t': body += "\\t"; break;
        case '\r': body += "\\r"; break;
        case '?': body += previous == '?' ? "\\?" : "?"; break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                body += '\\';
                for (const int shift : {6, 3, 0}) body += static_cast<char>('0' + ((byte >> shift) & 7));
            } else {
                body += c;
            }
        }
        previous = c;
    }
    return body;
}

void EmitRealRange(KivDBEmit& emit, float minimum, float maximum) {
    emit.Line<"  MIN = %f;\n">(static_cast<double>(minimum));
    emit.Line<"  MAX = %f;\n">(static_cast<double>(maximum));
}

}  // namespace

void KivDBGenerateVisibleTextHeight(KivDBEmit& e, const KivDBNodeView& v) {
    EmitCommon<&KivDBComponent::GetTextHeight, " %sSetVisibleTextHeight(%d);\n", "  TH = %d;\n">(e, v);
}
void KivDBGenerateVisibleTextWidth(KivDBEmit& e, const KivDBNodeView& v) {
    EmitCommon<&KivDBComponent::GetTextWidth, " %sSetVisibleTextWidth(%d);\n", "  TW = %d;\n">(e, v);
}
void KivDBGenerateVisibleLineCount(KivDBEmit& e, const KivDBNodeView& v) {
    EmitCommon<&KivDBComponent::GetVisibleLineCount, " %sSetVisibleLineCount(%d);\n", "  VLC = %d;\n">(e, v);
}
void KivDBGenerateMaxCharacterWidth(KivDBEmit& e, const KivDBNodeView& v) {
    EmitCommon<&KivDBComponent::GetMaxCharWidth, " %sSetMaxCharacterWidth( %d );\n", "  MaxCharW = %d;\n">(e, v);
}
void KivDBGenerateProgressRange(KivDBEmit& e, const KivDBNodeView& v) {
    EmitIntRange<&KivDBComponent::GetIntRangeStep, " %sSetRange(%d, %d);\n", " %sSetStep( %d );\n",
                 "  STEP = %d;\n">(e, v);
}
void KivDBGenerateScrollBarRange(KivDBEmit& e, const KivDBNodeView& v) {
    EmitIntRange<&KivDBComponent::GetBoxSize, " %sSetScrollRange(%d, %d);\n", " %sSetScrollBoxSize(%d);\n",
                 "  BOXSIZE = %d;\n">(e, v);
}

void KivDBGenerateRectDimensions(KivDBEmit& emit, const KivDBNodeView& view) {
    const int height = view.node->GetHeight(), width = view.node->GetWidth();
    if (height == 0 && width == 0) return;
    if (emit.code()) {
        emit.Line<" %sSetRectDimensions(1, 1, %d, %d);\n">(emit.CallPrefix(view.node), height, width);
    } else {
        emit.Line<"  HEIGHT = %d;\n">(height);
        emit.Line<"  WIDTH = %d;\n">(width);
    }
}

void KivDBGenerateSliderRange(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* c = view.component;
    const float minimum = c->GetFloatRangeMin(), maximum = c->GetFloatRangeMax();
    const int steps = c->GetIntRangeStepCount(), decimals = c->GetDecimalPoint();
    if (minimum != 0.0f || maximum != 100.0f || steps != 10) {
        if (emit.code()) {
            emit.Line<" %sSetRange(%f, %f, %d);\n">(emit.CallPrefix(view.node), static_cast<double>(minimum),
                                                     static_cast<double>(maximum), steps);
        } else {
            EmitRealRange(emit, minimum, maximum);
            emit.Line<"  STEP = %d;\n">(steps);
        }
    }
    if (decimals == 0) return;
    if (emit.code())
        emit.Line<" %sSetDecimalPoint(%d);\n">(emit.CallPrefix(view.node), decimals);
    else
        emit.Line<"  DECPOINT = %d;\n">(decimals);
}

// A plain spinner stores a step; a KivDlgSpnDouble spinner is given the
// increment in code but keeps the step in the description.
void KivDBGenerateSpinnerRange(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* c = view.component;
    const std::uint64_t style = c->GetStyle();
    const float minimum = c->GetFloatRangeMin(), maximum = c->GetFloatRangeMax();
    const float step = c->GetFloatRangeStepCount();
    // The description leaves out the node's own range; the code leaves out
    // the range a toolkit spinner has before any is given (0 to 10 in 10
    // steps, which the builder leaves unset too), so that both roads give a
    // spinner of the node's range.
    const bool defaults = emit.code() ? minimum == 0.0f && maximum == 10.0f && step == 10.0f
                                      : minimum == 0.0f && maximum == 100.0f && step == 10.0f;
    const double lo = minimum, hi = maximum, st = step;

    if ((style & KivDlgSpnDouble) == 0 && (style & KivDlgSpnUserIncrement) == 0) {
        if (!defaults) {
            if (emit.code()) {
                emit.Line<" %sSetRange(%f, %f, (float)%f);\n">(emit.CallPrefix(view.node), lo, hi, st);
            } else {
                EmitRealRange(emit, minimum, maximum);
                emit.Line<"  STEP = %f;\n">(st);
            }
        }
        const KivString format = c->GetValueFormat();
        if (format.IsEmpty()) return;
        if (emit.code())
            emit.Line<" %sSetFormat(\"%s\");\n">(emit.CallPrefix(view.node),
                                                 std::string_view(CppLiteralBody(format.View())));
        else
            emit.Line<"  FORM = \"%s\";\n">(format.View());
        return;
    }
    if ((style & KivDlgSpnDouble) == 0) return;
    if (defaults || !(minimum < maximum) || !(step >= 1.0f)) return;
    if (emit.code()) {
        const float increment = (maximum - minimum) / step;
        emit.Line<" %sSetMinMaxStep(%f, %f, %f);\n">(emit.CallPrefix(view.node), lo, hi,
                                                      static_cast<double>(increment));
    } else {
        EmitRealRange(emit, minimum, maximum);
        emit.Line<"  STEP = %f;\n">(st);
    }
}

void KivDBGenerateMagnitude(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivDBComponent* c = view.component;
    const KivString unit = c->GetValUnit(), magnitude = c->GetValMagnitude();
    const int precision = c->GetValPrecision();
    if (!unit.IsEmpty()) {
        if (emit.code())
            emit.Line<" %sSetUnit (KivDlgControl::%s);\n">(emit.CallPrefix(view.node), unit.View());
        else
            emit.Line<"  UNIT = %s;\n">(unit.View());
    }
    if (!magnitude.IsEmpty()) {
        if (emit.code())
            emit.Line<" %sSetMagnitude (KivDlgControl::%s);\n">(emit.CallPrefix(view.node), magnitude.View());
        else
            emit.Line<"  MAGN = %s;\n">(magnitude.View());
    }
    // Code leaves the toolkit's default of 5 alone. A description always
    // names the precision: a missing PREC reads as 0, so leaving 5 out
    // would lose it.
    if (emit.code() && precision == 5) return;
    if (emit.code())
        emit.Line<" %sSetPrecision( %d );\n">(emit.CallPrefix(view.node), precision);
    else
        emit.Line<"  PREC = %d;\n">(precision);
}

void KivDBGenerateBtnDefault(KivDBEmit& emit, const KivDBNodeView& view) {
    const int value = view.container->GetDefaultButton();
    if (value == 0) return;
    const char* name = DefaultButtonName(value);
    if (!emit.code()) {
        emit.Line<"  DEFAULTBUTTON = %s;\n">(name ? name : "NULL");
        return;
    }
    // A value that names no button is passed as it stands, as the builder
    // passes it.
    if (name)
        emit.Line<" %sSetDefaultButton(%s);\n">(emit.CallPrefix(view.node), name);
    else
        emit.Line<" %sSetDefaultButton(%d);\n">(emit.CallPrefix(view.node), value);
}

void KivDBGenerateText(KivDBEmit& emit, const KivDBNodeView& view) {
    const KivUnicodeString text = view.container->GetText();
    if (text.IsEmpty()) return;
    emit.Line<" %sSetText (\"%s\");\n">(emit.CallPrefix(view.node), std::string_view(CppLiteralBody(text.View())));
}

// A checked button or item is checked again when reopened, and when the
// creation code makes it (only the toggles' builders run this); an unchecked
// one is the toolkit's default.
void KivDBGenerateCheckState(KivDBEmit& emit, const KivDBNodeView& view) {
    if (view.component->GetState() != KivDBComponent::kChecked) return;
    if (emit.code())
        emit.Line<" %sSetState(KivDlgCheck, 1);\n">(emit.CallPrefix(view.node));
    else
        emit.Line<"  STATE = KivDlgCheck;\n">();
}
