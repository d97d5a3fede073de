// How the program leaves an X11 desktop: at once, however its window goes, and without losing
// the number that Cut put on the clipboard where a clipboard manager can keep it. On any other
// platform these do nothing.
#pragma once

#include <QAbstractNativeEventFilter>

#include <chrono>
#include <cstdint>

class QWidget;

// Ends the event loop when the X server destroys `window`'s native window under it, as another
// program may do; the toolkit would otherwise wait for a window that can never close.
class TWindowWatch : public QAbstractNativeEventFilter {
 public:
  // Watches `window`, which must be shown, from the time the watch is installed on the
  // application.
  explicit TWindowWatch(const QWidget& window);

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  std::uint32_t window_id_;
};

// Lets go of the clipboard and the primary selection before the program ends, once a clipboard
// manager has taken over what Cut put on the clipboard: asks a running manager to save it and
// waits for its answer at most `budget`, serving the manager's requests meanwhile. Without a
// manager, or one that does not answer in time, the text goes, as it would when the program ends.
void HandOverClipboard(std::chrono::milliseconds budget);
