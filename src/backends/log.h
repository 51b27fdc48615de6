// The back ends' log: which back end was picked, each tool run with its exit status
// and stderr, and why a desktop did not take the picture. Quiet unless asked for,
// as the window says nothing: QT_LOGGING_RULES="minateru.backends=true".
#pragma once

#include <QLoggingCategory>

namespace minateru {

Q_DECLARE_LOGGING_CATEGORY(lcBackends)

}  // namespace minateru
