#pragma once
// The printable control classes a stored layout may create by class name ("object" blocks of
// user-added controls). A class stays registered while at least one registration of it lives:
// the format-form unit registers its data-bound controls once, however many units do.

#include <functional>
#include <QString>

class QObject;

using TLayoutControlFactory = std::function<QObject*(QObject* parent)>;

class TLayoutClassRegistration {
public:
    TLayoutClassRegistration(const QString& className, TLayoutControlFactory factory);
    ~TLayoutClassRegistration();
    TLayoutClassRegistration(const TLayoutClassRegistration&) = delete;
    TLayoutClassRegistration& operator=(const TLayoutClassRegistration&) = delete;

private:
    QString className_;
};

bool IsLayoutClassRegistered(const QString& className);
// A new control of the registered class (case-insensitive name) under parent; null when the
// class is not registered.
QObject* CreateLayoutControl(const QString& className, QObject* parent);
