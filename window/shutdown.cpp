#include "window/shutdown.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <xcb/xcb.h>

namespace {

constexpr char kXcbEvent[] = "xcb_generic_event_t";

// The type of an X event, without the flag that marks one sent by another client.
std::uint8_t EventType(const void* message) {
  return static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
  const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> reply(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                    nullptr));
  return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// Ends `loop` when the answer to a conversion asked by `requestor` arrives.
class TAnswerWatch : public QAbstractNativeEventFilter {
 public:
  TAnswerWatch(xcb_window_t requestor, QEventLoop& loop) : requestor_(requestor), loop_(loop) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != kXcbEvent || EventType(message) != XCB_SELECTION_NOTIFY) return false;
    if (static_cast<const xcb_selection_notify_event_t*>(message)->requestor != requestor_) {
      return false;
    }
    loop_.quit();
    return true;
  }

 private:
  xcb_window_t requestor_;
  QEventLoop& loop_;
};

// Asks the clipboard manager to save the clipboard's content (the SAVE_TARGETS conversion of
// the freedesktop.org clipboard-manager convention) and serves its requests for that content
// until it answers or `budget` has passed. A manager that saves the content takes the clipboard
// over before it answers.
void AskManagerToSave(xcb_connection_t* connection, std::chrono::milliseconds budget) {
  const xcb_atom_t manager = Atom(connection, "CLIPBOARD_MANAGER");
  if (manager == XCB_ATOM_NONE || SelectionOwner(connection, manager) == XCB_WINDOW_NONE) return;
  const xcb_atom_t save_targets = Atom(connection, "SAVE_TARGETS");
  const xcb_atom_t property = Atom(connection, "QUENLOR_SAVE_TARGETS");

  // The answer comes to a window of our own, which nothing else waits on.
  const xcb_window_t requestor = xcb_generate_id(connection);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor, root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  QEventLoop loop;
  TAnswerWatch watch(requestor, loop);
  QCoreApplication::instance()->installNativeEventFilter(&watch);
  xcb_convert_selection(connection, requestor, manager, save_targets, property, XCB_CURRENT_TIME);
  xcb_flush(connection);
  QTimer::singleShot(budget, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  QCoreApplication::instance()->removeNativeEventFilter(&watch);
  xcb_destroy_window(connection, requestor);
  xcb_flush(connection);
}

}  // namespace

TWindowWatch::TWindowWatch(const QWidget& window) : window_id_(window.winId()) {}

bool TWindowWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != kXcbEvent || EventType(message) != XCB_DESTROY_NOTIFY) return false;
  if (static_cast<const xcb_destroy_notify_event_t*>(message)->window != window_id_) return false;
  QCoreApplication::quit();
  return false;
}

void HandOverClipboard(std::chrono::milliseconds budget) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->ownsClipboard()) AskManagerToSave(connection, budget);
  // What is still ours would go with the program anyway; letting go of it now spares the wait of
  // the toolkit's own hand-over at exit, which gives a manager that does not answer 5 seconds.
  if (clipboard->ownsClipboard()) clipboard->clear(QClipboard::Clipboard);
  if (clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
}
