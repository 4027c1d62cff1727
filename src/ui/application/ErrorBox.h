#pragma once

#include "PlatformError.h"

#include <QString>
#include <functional>
#include <utility>

// The error box of the application: an error that ends an event is shown here, with the error's
// own message, and the program goes on with the state the event had reached.
class ErrorBox {
public:
    // Details are empty, or tell where in the content the error arose.
    using Sink = std::function<void(const QString& message, const QString& details)>;

    static QString Caption(); // "Кординель"

    // The error's message, with "Файл Data/keys.txt, строка 7" as details for an error in a
    // content file.
    static void show(const PlatformError& error);
    static void show(const QString& message, const QString& details = {});
    // Shows the exception being handled as CurrentError() tells it; call from a catch block.
    static void showCurrentException();

    // Tests take the messages instead of a modal box; an empty sink brings the box back.
    // Returns the sink that was set before.
    static Sink setSink(Sink sink);
};

// Runs the handler; an error it raises is shown in the error box and goes no further.
// Returns false when the handler ended with an error.
template <typename Handler> bool runGuarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ErrorBox::showCurrentException();
        return false;
    }
}
