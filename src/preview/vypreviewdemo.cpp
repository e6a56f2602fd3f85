// Shows the engine's sample slips in the preview window:
//   vypreviewdemo [--slips N] [--grab FILE]
// With --grab the window is drawn into FILE (PNG) once it is up, and the program ends.

#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "engine/demo/SampleSlips.h"
#include "preview/PagePicture.h"
#include "preview/VRPreviewF.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int slips = 6;
    QString grab;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--slips") == 0)
            slips = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--grab") == 0)
            grab = QString::fromLocal8Bit(argv[i + 1]);
    }
    TMemDataSet data = SampleSlipData(slips);
    TQuickRep rep;
    BuildSlipReport(rep, data);
    if (!rep.generate()) {
        std::fprintf(stderr, "vypreviewdemo: %s\n", qPrintable(rep.lastError()));
        return 1;
    }
    TPreviewOwner owner;
    owner.clientRoot = QDir::homePath();
    owner.userId = QStringLiteral("DEMO");
    owner.programId = QStringLiteral("TARN52");
    owner.pageCounter = [&rep] { return 2 * rep.printer()->pageCount(); };
    owner.renderPagePicture = [&rep](const QString& path, int kind, int n) {
        vyk::TPagePictureSettings settings;
        settings.clientRoot = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        return vyk::RenderPagePicture(rep, settings, path, kind, n);
    };
    TfrmVRPreview* preview = CreateForm<TfrmVRPreview>();
    preview->SetReport(&rep, owner);
    preview->SetupSending(0);
    if (!grab.isEmpty()) {
        // Without a window manager a maximised window keeps its first size.
        preview->setWindowState(Qt::WindowNoState);
        preview->resize(1200, 820);
        QTimer::singleShot(1500, [preview, grab] {
            preview->grab().save(grab);
            preview->Close();
        });
    }
    preview->ShowModal();
    delete preview;
    return 0;
}
