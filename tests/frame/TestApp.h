#pragma once
// The one QApplication of a test program, created on first use: the option forms are widgets.

#include <QApplication>

inline QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "tarn52-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
