#pragma once
// TCodeConverter: decides from the code-page configuration which simplified/traditional
// conversions apply between program, interface and database, and performs them on values,
// single texts, fonts, message dialogs and whole forms.

#include "platform/Variant.h"
#include "platform/vcl/Dialogs.h"
#include "services/DesignType.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class QFont;
class QTableWidget;
class TListView;
class QWidget;

namespace vyk {

class TTranslator;

// The five code-page values a converter takes from the configuration object.
struct CodePageSettings {
    std::string SysCodePage = "936";
    std::string UICodePage = "936";
    std::string DBCodePage = "936";
    std::uint8_t UIChangeType = 0;
    std::uint8_t DBChangeType = 0;
};

// Conversion directions of StrTransCode; any other number leaves a value unchanged.
enum TransDirection : int { tdBig5ToGB = 1, tdGBToBig5 = 2 };

class TCodeConverter : public QObject {
    Q_OBJECT
    Q_PROPERTY(vyk::TDesignType DesignType READ DesignType)

public:
    // Reads the configuration object chosen by `designType` and creates the translator when
    // the interface needs conversion; a missing conversion library raises TranslatorError.
    explicit TCodeConverter(QObject* owner = nullptr, TDesignType designType = dtClient);
    // Takes the code pages given and creates the translator (library named) when the interface
    // needs conversion; a missing conversion library raises TranslatorError.
    TCodeConverter(QObject* owner, const CodePageSettings& settings,
                   const std::string& libraryName = "Vylanguage.so");
    ~TCodeConverter() override;

    TTranslator* Translator() const { return translator_.get(); }
    const std::string& SysCodePage() const { return settings_.SysCodePage; }
    const std::string& UICodePage() const { return settings_.UICodePage; }
    const std::string& DBCodePage() const { return settings_.DBCodePage; }
    std::uint8_t UIChangeType() const { return settings_.UIChangeType; }
    std::uint8_t DBChangeType() const { return settings_.DBChangeType; }
    TDesignType DesignType() const { return designType_; }

    // A copy of V, converted in `direction` when a translator exists: texts as texts, other
    // scalars as their text, arrays (one or two dimensions, nested) element by element. Texts
    // convert one character at a time.
    Variant StrTransCode(int direction, const Variant& v) const;
    // Database text for the interface. A text whose conversion back would not give the stored
    // text again (one simplified character stands for several traditional ones: 范 for 范 and
    // 範) is remembered with the text shown for it, so RecoverDataString can send it back as
    // it came.
    Variant ConvertDataString(const Variant& v);
    // Interface text (condition values, SQL) for the database: a text shown for a remembered
    // database text (also trimmed) goes back as that text; any other converts character by
    // character. When two stored texts were shown alike, the one shown last is sent.
    Variant RecoverDataString(const Variant& v) const;
    // Program text for the interface, and typed text back into the program's script; these
    // convert by phrase where a phrase decides the character (备注 -> 備註).
    Variant ConvertUIString(const Variant& v) const;
    Variant RecoverUIString(const Variant& v) const;
    // One text through the translator; unchanged without one.
    std::string GBToBig5(const std::string& s) const;
    std::string Big5ToGB(const std::string& s) const;
    // An interface text, by phrase like ConvertUIString.
    QString TransText(int direction, const QString& s) const;

    // Sets "SimSun" with the GB2312 character set (kinds 0, 1, 4) or BIG5 (kinds 2, 3). A
    // QFont has no character set, so only the face changes; a font object with the published
    // properties "Name" and "Charset" gets both.
    static void SetUIFont(int kind, QFont& font);
    static void SetUIFont(int kind, QObject* font);

    // A message dialog over the owner form (restored first when minimised): six blanks widen
    // it on a simplified-Chinese interface or system; caption from the owner form, font by
    // SetUIFont(UIChangeType). Answers the modal result (mrYes, mrOk, ...).
    int VyCodeMessageDlg(const QString& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
    // The message text as the dialog shows it.
    QString MessageDlgText(const QString& msg) const;

    // Converts a whole form for display (captions, hints, lists, menus, grids, ...); nothing
    // happens without a translator. Range panel entries are condition values and follow
    // ConvertDataString instead. `excludeText` has no effect.
    void DoTranslate(QWidget* form, const QString& excludeText = {}, bool convertContents = true);

private:
    using TextConversion = std::function<std::string(const std::string&)>;

    static int opposite(int direction);
    bool converts(int direction, const Variant& v) const;
    Variant transElement(int direction, const Variant& v, const TextConversion& convert) const;
    Variant transBytes(int direction, const ByteString& bytes, const TextConversion& convert) const;
    std::string transScalar(int direction, const std::string& s) const;
    std::string transUIText(int direction, const std::string& s) const;
    Variant transUI(int direction, const Variant& v) const;
    std::string showDatabaseText(int direction, const std::string& stored);
    std::string databaseTextOf(int direction, const std::string& shown) const;
    void convertPanelEntries(QObject* panel);
    void convertTexts(QObject* component, int direction);
    void translateComponent(QObject* component, bool convertContents);
    void translateListView(TListView* listView, int direction);
    void translateGrid(QTableWidget* grid, int direction);
    static void setCellFonts(QTableWidget* grid, int kind);

    CodePageSettings settings_;
    TDesignType designType_ = dtClient;
    std::unique_ptr<TTranslator> translator_;
    // Stored database texts by the text shown for them, only those that conversion back would
    // change: few, so the map stays small however many values pass.
    std::unordered_map<std::string, std::string> databaseTexts_;
};

// The code-page values of the configuration object that `designType` chooses: the client's
// TTolvaneIniC or the server's TTolvaneIniS.
CodePageSettings ReadCodePageSettings(TDesignType designType);

}  // namespace vyk
