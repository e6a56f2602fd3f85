#pragma once
// An event handler as a value: it can be copied away, compared, put back and called, like the
// code-and-data pair that the original component model stores in an event property.

#include <QByteArray>
#include <QMetaType>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <memory>

class QObject;

class TMethod {
public:
    // Every handler has one shape: the sender and the event's arguments. Arguments the original
    // passes by reference ("var Key", "var Accept") are written back into args by the handler.
    using Code = std::function<void(QObject* sender, QVariantList& args)>;

    TMethod() = default;
    TMethod(Code code, QObject* data = nullptr);

    // A handler bound to a member function of a receiver. Two bindings of the same member to the
    // same receiver compare equal, so a handler can be recognised after it was bound again.
    template <class R>
    static TMethod bind(R* receiver, void (R::*member)(QObject*, QVariantList&))
    {
        TMethod m([receiver, member](QObject* s, QVariantList& a) { (receiver->*member)(s, a); },
                  receiver);
        m.key_ = QByteArray(reinterpret_cast<const char*>(&member), sizeof member);
        return m;
    }
    // A notify handler (sender only) bound to a member function.
    template <class R>
    static TMethod bindNotify(R* receiver, void (R::*member)(QObject*))
    {
        TMethod m([receiver, member](QObject* s, QVariantList&) { (receiver->*member)(s); },
                  receiver);
        m.key_ = QByteArray(reinterpret_cast<const char*>(&member), sizeof member);
        return m;
    }

    bool assigned() const { return code_ != nullptr; }
    // The two halves of the handler: an identity of the code and the receiving object.
    const void* code() const;
    QObject* data() const { return data_.data(); }

    void operator()(QObject* sender, QVariantList& args) const;
    void operator()(QObject* sender) const;

    friend bool operator==(const TMethod& a, const TMethod& b);

private:
    std::shared_ptr<const Code> code_;
    QPointer<QObject> data_;
    QByteArray key_;
};

Q_DECLARE_METATYPE(TMethod)
