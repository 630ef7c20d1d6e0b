// Value types of the dialog toolkit that the description model converts to:
// attachments, icon types, orientations, and the magnitude and unit
// enumerations with their name tables.
#pragma once

enum KivDlgAttachment {
    KivDlgAttachNone = 0,
    KivDlgAttachTopLeft = 1,
    KivDlgAttachBottomLeft = 2,
    KivDlgAttachTopRight = 3,
    KivDlgAttachBottomRight = 4,
    KivDlgAttachTop = 5,
    KivDlgAttachBottom = 6,
};

enum KivDlgIconType {
    KivDlgIconNone = 0,
    KivDlgIconGeneral = 1,
    KivDlgIconCreation = 2,
    KivDlgIconModification = 3,
    KivDlgIconAnalysis = 4,
    KivDlgIconNonTransparent = 5,
};

enum Orientation {
    Vertical = 0,
    Horizontal = 1,
};

// The enumerations of value-showing controls (combo, editor, spinner).
// The enumerator names are the names of the tables below, so generated code
// can name them as KivDlgControl::<name>.
struct KivDlgControlValues {
    enum KivDlgMagnitude : int {
        Length, Angle, Mass, Time, Temperature, Area, Volume, Pressure, Force, Speed,
    };
    enum KivDlgUnit : int {
        Millimeter, Centimeter, Meter, Kilometer, Inch, Foot,
        Degree, Radian, Gram, Kilogram, Second, Minute, Hour,
        Celsius, Kelvin, Pascal, Bar, Newton, Percent,
    };
};

// Null-terminated, indexed by the enumerations' values.
extern const char* const KivDlgMagnitudeNames[];
extern const char* const KivDlgUnitNames[];
// The symbol a control shows after a value in each unit ("mm"), indexed
// like KivDlgUnitNames.
extern const char* const KivDlgUnitSymbols[];
