#pragma once
// Events of the component model. Each event is a typed member of its component (TEvent), so
// the compiler checks every place that fires it and every handler assigned in code; the
// component registers each member once under its published name ("OnKeyDown"), and by-name
// access (LibVCLs, forms that save and restore handlers) goes through that table. A handler
// taken out by name is a TMethod: a value that can be copied away, compared, put back and,
// for notify events, called, like the code-and-data pair of the original's event properties.

#include <QByteArray>
#include <QChar>
#include <QMetaType>
#include <QPointer>

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

class QObject;

class TMethod {
public:
    TMethod() = default;

    // A handler of the signature Sig (void(QObject* sender, ...)), with the receiving object.
    template <class Sig>
    static TMethod of(std::function<Sig> code, QObject* data = nullptr)
    {
        TMethod m;
        if (code) {
            m.code_ = std::make_shared<const std::function<Sig>>(std::move(code));
            m.signature_ = &typeid(Sig);
        }
        m.data_ = data;
        return m;
    }
    // A handler bound to a member function of a receiver. Two bindings of the same member to the
    // same receiver compare equal, so a handler can be recognised after it was bound again.
    template <class R, class... Args>
    static TMethod bind(R* receiver, void (R::*member)(QObject*, Args...))
    {
        TMethod m = of(std::function<void(QObject*, Args...)>(
                           [receiver, member](QObject* s, Args... a) {
                               (receiver->*member)(s, std::forward<Args>(a)...);
                           }),
                       receiver);
        m.key_ = QByteArray(reinterpret_cast<const char*>(&member), sizeof member);
        return m;
    }

    bool assigned() const { return code_ != nullptr; }
    // The two halves of the handler: an identity of the code and the receiving object.
    const void* code() const { return code_.get(); }
    QObject* data() const { return data_.data(); }

    // Whether the handler has the signature Sig; an unassigned handler fits every event.
    template <class Sig>
    bool fits() const
    {
        return !code_ || *signature_ == typeid(Sig);
    }
    // The handler as a function of Sig; null when unassigned or of another signature.
    template <class Sig>
    const std::function<Sig>* target() const
    {
        return code_ && *signature_ == typeid(Sig)
                   ? static_cast<const std::function<Sig>*>(code_.get())
                   : nullptr;
    }

    // Calls a notify handler (sender only); answers whether one was called.
    bool operator()(QObject* sender) const;

    friend bool operator==(const TMethod& a, const TMethod& b);

private:
    std::shared_ptr<const void> code_;
    const std::type_info* signature_ = nullptr;
    QPointer<QObject> data_;
    QByteArray key_;
};

Q_DECLARE_METATYPE(TMethod)

// What the component's table of published events holds: the handler of one event as a value.
class TEventSlot {
public:
    virtual ~TEventSlot() = default;
    TMethod method() const { return method_; }
    // Refused (false) when the handler has another signature than the event.
    virtual bool setMethod(const TMethod& method) = 0;
    bool assigned() const { return method_.assigned(); }

protected:
    TEventSlot() = default;
    TEventSlot(const TEventSlot&) = delete;
    TEventSlot& operator=(const TEventSlot&) = delete;

    TMethod method_;
};

// An event whose handlers take the sender and Args. Arguments the original passes by reference
// ("var Key", "var Accept") are reference types here, and the handler writes them in place.
template <class... Args>
class TEvent : public TEventSlot {
public:
    using Signature = void(QObject* sender, Args...);
    using Handler = std::function<Signature>;

    TEvent() = default;

    // A handler of this event's signature as a value, for SetEvent and saved handlers.
    static TMethod method(Handler handler, QObject* data = nullptr)
    {
        return TMethod::of<Signature>(std::move(handler), data);
    }
    TEvent& operator=(Handler handler)
    {
        method_ = method(std::move(handler));
        return *this;
    }
    bool setMethod(const TMethod& m) override
    {
        if (!m.fits<Signature>())
            return false;
        method_ = m;
        return true;
    }
    // Calls the handler when one is assigned; answers whether one was.
    bool operator()(QObject* sender, Args... args) const
    {
        const TMethod current = method_;  // the handler may replace itself while it runs
        const Handler* handler = current.target<Signature>();
        if (!handler)
            return false;
        (*handler)(sender, std::forward<Args>(args)...);
        return true;
    }
};

// The event kinds of the component model, by the original's names.
using TNotifyEvent = TEvent<>;
using TKeyEvent = TEvent<int& /*Key*/, int /*Shift*/>;          // Key = 0 swallows the key
using TKeyPressEvent = TEvent<QChar& /*Key*/>;                  // a null char swallows it
using TMouseEvent = TEvent<int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/>;
using TChangingEvent = TEvent<bool& /*AllowChange*/>;
