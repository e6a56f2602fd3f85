#pragma once
// The per-report background picture: an EMF drawing under the client's data folder, printed
// behind every page of the report. EMF is read through libemf2svg and drawn with QtSvg.

#include <memory>
#include <string>
#include <QByteArray>
#include <QString>

class TPageBackground;
class TQuickRep;

namespace vyk {

// client root + "C_DATA/" + "CHS_" or "CHT_" + report code + "H"/"F" by page style + what
// follows "FMT" in the class name + ".emf"; the report code lies between "FRM" and "FMT" of the
// upper-case class name ("TfrmTarn52Fmt" in half-page style: "CHS_TARN52H.emf"). Display
// language 1 is simplified, 2 traditional Chinese; any other has no picture (empty path).
// Page style as TQuickRep::PageStyle: 0 none, 1 half page, 2 full page.
std::string BackgroundPicturePath(const std::string& clientRoot, int displayLanguage,
                                  const std::string& className, int pageStyle);

// True when the bytes are an EMF record stream: a header record with the " EMF" signature,
// then records of at least 8 bytes in multiples of 4, inside the data, up to the end record.
bool IsEmfRecordStream(const QByteArray& emf);

// The EMF drawing as SVG text; empty when the bytes are no EMF record stream or the converter
// fails. The converter runs in a child process, so a record it cannot cope with costs the
// picture and never the program.
QByteArray EmfToSvg(const QByteArray& emf);

// The drawing of an EMF file, stretched over the report page; null when the file is missing,
// unreadable or malformed.
std::shared_ptr<const TPageBackground> LoadEmfBackground(const QString& path);

// Makes the file's drawing the report's page background when it reads; otherwise the report
// keeps the background it had and nothing is reported. Returns whether the file was used.
bool LoadBackgroundPicture(TQuickRep& report, const std::string& path);

}  // namespace vyk
