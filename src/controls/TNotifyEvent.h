#pragma once

#include <functional>

class QObject;

// The platform's notify event: a handler that receives the control that raised it.
using TNotifyEvent = std::function<void(QObject* Sender)>;
