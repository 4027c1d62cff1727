#pragma once

#include <functional>

class QObject;

// The Windows toolkit's notify event: a handler that receives the control that raised it.
using TNotifyEvent = std::function<void(QObject* Sender)>;
