#pragma once

#include <QIcon>

#include <functional>

namespace deferredicon {

// An icon made the first time it is drawn or measured: `make` runs once, on first use, and the
// icon answers as the one it returns. For icons most sessions never draw, whose making reads
// image files (the style's standard icons).
QIcon make(std::function<QIcon()> make);

} // namespace deferredicon
