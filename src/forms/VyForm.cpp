/*
 * Implements the plug-in's base form. The constructor creates the converter and, outside the
 * traditional-Chinese edition, the language controller, and sets font and event defaults. The
 * creation step (English fonts, disabled glyphs, then OnCreate) runs once, from AfterConstruction
 * or the first show. Showing then loads the language files of the form's class chain, root class
 * first. Later class files can therefore overwrite texts set by earlier ones.
 */
#include "forms/VyForm.h"

#include "controls/DBControls.h"
#include "controls/F2Button.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Buttons.h"
#include "services/CodeConverter.h"
#include "services/LangReader.h"
#include "services/LanguageController.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

const QString kEnglishCodePage = QStringLiteral("437");

#ifdef TARN52_EDITION_CHT
// The traditional-Chinese edition's interface font.
const QString kDefaultFontName = QStringLiteral("細明體");
constexpr int kDefaultFontHeight = -16;
constexpr int kDefaultCharset = TFont::CHINESEBIG5_CHARSET;
#else
const QString kDefaultFontName = QStringLiteral("宋体");
constexpr int kDefaultFontHeight = -13;
constexpr int kDefaultCharset = TFont::GB2312_CHARSET;
#endif

// The buttons of a component that show a glyph: the button itself, or the inner buttons of a
// button edit and of a range panel.
QList<QObject*> glyphButtonsOf(QObject* component)
{
    // A range panel contributes its three inner buttons, and a button edit its one button.
    // Anything else is passed through and then filtered by addDisabledGlyph.
    if (auto* panel = qobject_cast<TSelectPanel*>(component))
        return {panel->BeginButton(), panel->FinalButton(), panel->ListButton()};
    if (auto* edit = qobject_cast<TDBButtonEdit*>(component))
        return {edit->Button()};
    return {component};
}

void addDisabledGlyph(QObject* button)
{
    // Components that are neither button type are skipped silently.
    if (auto* speed = qobject_cast<TSpeedButton*>(button))
        speed->AddDisabledGlyph();
    else if (auto* bit = qobject_cast<TBitBtn*>(button))
        bit->AddDisabledGlyph();
}

}  // namespace

TVyForm::TVyForm(TComponent* owner, QWidget* parent) : TForm(owner, parent)
{
    converter_ = new vyk::TCodeConverter(this, vyk::dtClient);
    converter_->setObjectName(QStringLiteral("VyConverter"));
#ifndef TARN52_EDITION_CHT
    langController_ = new vyk::TVyLangController(this);
    langController_->setObjectName(QStringLiteral("LangController"));
#endif
    SetKeyPreview(true);
    SetShowHint(true);
    Font()->SetName(kDefaultFontName);
    Font()->SetHeight(kDefaultFontHeight);
    Font()->SetCharset(kDefaultCharset);
    // Only OnCreate is published by name. OnShow is wired straight to FormShow, so showing the
    // form triggers language loading when AutoTranslate is set.
    PublishEvent(QStringLiteral("OnCreate"), OnCreate);
    OnShow = [this](QObject* sender) { FormShow(sender); };
}

TVyForm::~TVyForm() = default;

void TVyForm::AfterConstruction()
{
    if (created_)
        return;
    // The flag is set before FormCreate runs, so a call that re-enters AfterConstruction from
    // FormCreate or OnCreate returns at once instead of repeating the step.
    created_ = true;
    FormCreate(this);
    OnCreate(this);
}

void TVyForm::FormCreate(QObject* /*Sender*/)
{
    if (UICodePage() == kEnglishCodePage)
        applyEnglishFonts();
    addDisabledGlyphs();
}

void TVyForm::applyEnglishFonts()
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(TComponent::of(Components(i)))) {
            // With an English interface, every control on the form switches to Tahoma, while the
            // charset stays GB2312.
            control->Font()->SetCharset(TFont::GB2312_CHARSET);
            control->Font()->SetName(QStringLiteral("Tahoma"));
        }
}

void TVyForm::addDisabledGlyphs()
{
    for (int i = 0; i < ComponentCount(); ++i)
        for (QObject* button : glyphButtonsOf(Components(i)))
            addDisabledGlyph(button);
}

void TVyForm::FormShow(QObject* /*Sender*/)
{
    if (AutoTranslate)
        LoadLanguage(this, true);
}

void TVyForm::showEvent(QShowEvent* event)
{
    AfterConstruction();
    // Only a top-level form is centred on the primary screen's usable area; a form embedded in a
    // parent widget keeps its position.
    if (!parentWidget())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    TForm::showEvent(event);
}

void TVyForm::ConvertForm()
{
    if (Converted)
        return;
    Converted = true;
    converter_->DoTranslate(this);
}

int TVyForm::AskUser(const QString& Text, TMsgDlgType DialogType, TMsgDlgButtons Buttons)
{
    return converter_->VyCodeMessageDlg(Text, DialogType, Buttons);
}

QString TVyForm::CodePage() const
{
    return QString::fromStdString(converter_->DBCodePage());
}

QString TVyForm::UICodePage() const
{
    return QString::fromStdString(converter_->UICodePage());
}

QStringList TVyForm::ClassChain(const QObject* Target, const char* Stop, bool WithAncestors)
{
    QStringList names;
    // Each class's metaclass is prepended, so names end up root first. For C deriving from B, and
    // B from TVyForm, with Stop "TForm" the chain is TVyForm, B, C. With Stop "TVyForm" it is B,
    // C. When Target's own class is Stop, the result is empty.
    for (const QMetaObject* meta = Target->metaObject(); meta; meta = meta->superClass()) {
        const QString name = QString::fromLatin1(meta->className());
        if (name == QLatin1String(Stop))
            break;
        const int colons = name.lastIndexOf(QLatin1String("::"));
        // Namespace qualifiers are stripped, so "ns::TFoo" becomes "TFoo" and matches the language
        // package name.
        names.prepend(colons < 0 ? name : name.mid(colons + 2));
        if (!WithAncestors)
            break;
    }
    return names;
}

void TVyForm::LoadLanguage(QObject* Target, bool WithAncestors)
{
    applyLanguageChain(Target, ClassChain(Target, "TForm", WithAncestors));
}

void TVyForm::LoadDerivedLanguage(QObject* Target, bool WithAncestors)
{
    applyLanguageChain(Target, ClassChain(Target, "TVyForm", WithAncestors));
}

void TVyForm::applyLanguageChain(QObject* target, const QStringList& classNames)
{
    // With no language controller (the traditional-Chinese edition), no language files are read.
    if (!langController_)
        return;
    for (const QString& name : classNames) {
        langController_->SetLangPackageName(name);
        // Classes without a language file are skipped, so a chain may apply only some of its
        // entries.
        if (!QFileInfo(langController_->FileName()).isFile())
            continue;
        // A language file that does not read leaves the texts it would have changed as they are.
        try {
            langController_->SetActive(true);
            langController_->GetLangReader().ReadComponent(target);
        } catch (const vyk::LanguageControllerError&) {
        }
    }
}

QString TVyForm::GetLangText(const QString& Section, const QString& Key, const QString& Default,
                             bool Convert) const
{
    const QString fallback =
        Convert ? QString::fromStdString(converter_->ConvertUIString(Default.toStdString()).toString())
                : Default;
    // Only the fallback is converted. A text found in the language data is returned as
    // vyk::GetMessage supplies it.
    return vyk::GetMessage(vyk::dtClient, Section, Key, fallback);
}
