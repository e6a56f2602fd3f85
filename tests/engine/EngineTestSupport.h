#pragma once

#include <QGuiApplication>

// Text measuring and painting need a GUI application; tests run under the offscreen platform.
inline void ensureGuiApp()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "engine-tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
