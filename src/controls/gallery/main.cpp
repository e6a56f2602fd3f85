// vygallery: the range condition panel in each of its styles and every other control of the
// client's look. "--grab FILE" writes a picture of the window to FILE and exits.

#include "controls/gallery/Gallery.h"
#include "platform/vcl/Form.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"),
                                  QStringLiteral("Write a picture of the window and exit."),
                                  QStringLiteral("file"));
    parser.addOption(grab);
    parser.process(app);

    TForm form;
    FillGallery(form);
    form.Show();
    if (!parser.isSet(grab))
        return app.exec();

    const QString file = parser.value(grab);
    int status = 0;
    QTimer::singleShot(300, &form, [&] {
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "vygallery: cannot write %s\n", qPrintable(file));
            status = 1;
        }
        app.quit();
    });
    app.exec();
    return status;
}
