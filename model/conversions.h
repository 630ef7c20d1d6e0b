// Conversions between stored numbers and their names: style bits,
// justification bits and the toolkit's enumeration values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/strings.h"
#include "host/toolkit_styles.h"
#include "host/toolkit_types.h"

// Style names and values for one kind, in writing order.
struct KivStyleName {
    const char* name;
    std::uint64_t value;
    std::size_t length;  // of the name, so that writers need not measure it
    std::string_view View() const { return {name, length}; }
};

// The names written for a kind's style, in writing order; null (and count
// 0) for a kind that has none.
const KivStyleName* WrittenStyleNames(int kind, int& count);

// The further names the reader accepts for a kind besides its written
// names (a kind's group names such as "KivDlgCmbUpSort"); null (and count
// 0) for a kind that has none.
const KivStyleName* ReadOnlyStyleNames(int kind, int& count);
// The names the reader accepts for every kind ("KivDlgShow", ...).
const KivStyleName* CommonStyleNames(int& count);

// Appends the style's names for the kind, in writing order, each behind a
// "|" when the text is not empty; gives the bits they name.
std::uint64_t AppendStyleNames(std::string& text, int kind, std::uint64_t style);

// The style as names joined by "|", in the kind's writing order.
KivString CastStyle(int kind, std::uint64_t style);
// The bits of every known style name that occurs in the text.
std::uint64_t CastStyle(const KivString& text);
// The justification bits as names joined by "|", or "0".
KivString CastJustification(int justification);
// The bits of one justification name ("KIVGRID_LEFT", ...), 0 for any other
// text.
unsigned JustificationOfName(std::string_view name);

KivDlgAttachment CastAttachment(int a, int b);  // KivDlgAttachNone outside the table
int CastDefaultButton(int choice);              // 0 outside 0..6
// The name of a default-button bit ("KivDlgWndOK", ...), null for any other
// value; and the bit of such a name, 0 for any other text.
const char* DefaultButtonName(int bit);
int DefaultButtonBit(std::string_view name);
// The name of an icon type 1..5 ("General", ...), "" for any other value;
// and the icon type of such a name, 0 for any other text.
const char* IconTypeName(int type);
int IconTypeOfName(std::string_view name);
KivDlgIconType CastIconType(int type);          // KivDlgIconNone outside 0..5
KivDlgControlValues::KivDlgMagnitude CastMagnitude(const KivString& name);  // -1 when unknown
KivDlgControlValues::KivDlgUnit CastUnit(const KivString& name);            // -1 when unknown
KivUnicodeChar CastMnemonic(const KivUnicodeString& text);
Orientation CastOrientation(int value);  // 0 -> Horizontal (1), anything else -> Vertical (0)
