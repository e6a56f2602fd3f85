#pragma once
// What the two slip layouts share: placing their data texts (shown and parked), the page set-up
// with the background drawing, and the rules of printed texts.

#include <QString>

class TQRBand;
class TQRLabel;
class TVyQRDBText;
class TfrmVRFormat;
struct TSlipFrame;
class TSlipDrawing;

namespace slip {

// A word-wrapping data text of ClientDataSet1, fixed in size and not transparent, named "txt"
// + field (or name when given), 宋体 9 pt.
TVyQRDBText* AddField(TQRBand* band, const QString& field, const QString& hint, int left, int top, int width,
                      int alignment = Qt::AlignLeft | Qt::AlignTop, const QString& name = QString());
// The same, parked far left of the page and disabled: it prints only when a user moves it onto
// the page in the designer. Parked texts of a band are stacked one under the other.
TVyQRDBText* ParkField(TQRBand* band, const QString& field, const QString& hint, int width = 65,
                       int alignment = Qt::AlignLeft | Qt::AlignTop, const QString& name = QString());

// The label "-" between the parts of the source slip number (type, number, line).
TQRLabel* AddHyphen(TQRBand* band, const char* name, int left);

// Letter portrait, 10 mm margins, zoom 100 %, the page style, and the background drawing made
// for the form's margins and band heights.
void SetUpPage(TfrmVRFormat& form, int pageStyle, TSlipDrawing (*drawing)(const TSlipFrame&));

// A date field's text read as a date and written with the option form's date kind and
// separator; an empty text stays empty.
QString PrintedSlipDate(const QString& text, const TfrmVRFormat& form);

// A detail record whose line key (field) is empty is a slip without lines: its detail line does
// not print, and the voucher footer grows by the detail band's height so that the slip's blank
// area keeps its size. True for such a record.
bool GrowFooterForEmptyLine(TfrmVRFormat& form, const QString& lineKeyField);

// The hyphen that joins a slip number's parts: shown only after a non-empty part.
QString HyphenAfter(const QString& printedPart);

}  // namespace slip
