#pragma once
// TVyForm: the base of every form of the plug-in. It owns the form's code converter
// (VyConverter) and language controller (LangController), sets the forms' common defaults, and
// offers the steps every form takes: the creation step (English-interface fonts, greyed images
// for single-glyph buttons), the one-time conversion of its texts to the display code page, the
// language files of its class chain, message boxes and language texts.
//
// A C++ constructor cannot run code after the derived classes have built their components, so
// the creation step runs from AfterConstruction(): CreateForm<T>() calls it, and Show, ShowModal
// and the generic option form's Init call it when nobody did. It runs once.

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Form.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace vyk {
class TCodeConverter;
class TVyLangController;
}  // namespace vyk

class TVyForm : public TForm {
    Q_OBJECT

public:
    explicit TVyForm(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TVyForm() override;

    vyk::TCodeConverter* VyConverter() const { return converter_; }
    // Null in the traditional-Chinese edition, which has no language packages.
    vyk::TVyLangController* LangController() const { return langController_; }

    bool Converted = false;
    bool AutoTranslate = true;

    // Runs the creation step (FormCreate, then OnCreate) the first time it is called.
    void AfterConstruction();
    bool Created() const { return created_; }

    // Converts every text of the form to the display code page, once per form.
    void ConvertForm();
    // A message box through the converter; answers the modal result (mrYes = 6, ...).
    int AskUser(const QString& Text, TMsgDlgType DialogType, TMsgDlgButtons Buttons);
    // The data code page ("950" for traditional Chinese data) and the interface code page
    // ("437" for an English interface) of the converter.
    QString CodePage() const;
    QString UICodePage() const;

    // The language files of Target's class chain, root first, applied to Target: the classes up
    // to (not including) the platform form class, or only Target's own class without
    // WithAncestors. LoadDerivedLanguage stops below TVyForm instead.
    virtual void LoadLanguage(QObject* Target, bool WithAncestors);
    virtual void LoadDerivedLanguage(QObject* Target, bool WithAncestors);

    // The language text of Section (a class name) and Key, Default when there is none; with
    // Convert the default is first converted for display.
    QString GetLangText(const QString& Section, const QString& Key, const QString& Default,
                        bool Convert = false) const;

    // The class names from Target's class up to (not including) the class named Stop, root
    // first; only Target's own class without WithAncestors.
    static QStringList ClassChain(const QObject* Target, const char* Stop, bool WithAncestors);

    TNotifyEvent OnCreate;

    // Published handlers; an override calls the inherited handler first.
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyLanguageChain(QObject* target, const QStringList& classNames);
    void applyEnglishFonts();
    void addDisabledGlyphs();

    vyk::TCodeConverter* converter_ = nullptr;
    vyk::TVyLangController* langController_ = nullptr;
    bool created_ = false;
};

// Creates a form and runs its creation step, as the platform creates a form from its resource.
template <class T, class... Args>
T* CreateForm(Args&&... args)
{
    T* form = new T(std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
}
