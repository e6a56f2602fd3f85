#pragma once
// A throw-away client installation for form tests: the registry file (VYK_REGISTRY points at it)
// naming a client folder, its profile "TolvaneC.ini" with the code pages asked for, and language
// files written by the test.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

class TestInstallation {
public:
    // uiCodePage "936" (no conversion), "437" (English interface) or "950" (a traditional
    // interface over simplified data); extraProfile adds sections to the profile.
    explicit TestInstallation(const QString& uiCodePage = QStringLiteral("936"),
                              const QString& extraProfile = {})
    {
        client_ = dir_.path() + QStringLiteral("/client/");
        QDir().mkpath(client_);
        write(dir_.path() + QStringLiteral("/registry.ini"),
              QStringLiteral("[Software\\Vyk\\Tolvane]\nClientPath=%1\nServerPath=%1\n").arg(client_));
        write(client_ + QStringLiteral("TolvaneC.ini"),
              QStringLiteral("[CodePage]\nUICodePage=%1\nDBCodePage=936\n%2").arg(uiCodePage, extraProfile));
        setenv("VYK_REGISTRY", (dir_.path() + QStringLiteral("/registry.ini")).toUtf8().constData(), 1);
        setenv("VYK_SYSCODEPAGE", "936", 1);
    }
    ~TestInstallation()
    {
        unsetenv("VYK_REGISTRY");
        unsetenv("VYK_SYSCODEPAGE");
    }
    TestInstallation(const TestInstallation&) = delete;
    TestInstallation& operator=(const TestInstallation&) = delete;

    QString clientPath() const { return client_; }
    // A language file of the folder of `language` ("ENG", "CHT", "CHS").
    void languageFile(const QString& language, const QString& className, const QString& xml) const
    {
        const QString folder = client_ + QStringLiteral("MultiLanguage/") + language + QLatin1Char('/');
        QDir().mkpath(folder);
        write(folder + className + QStringLiteral(".Lng"), xml);
    }
    static void write(const QString& path, const QString& text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

private:
    QTemporaryDir dir_;
    QString client_;
};
