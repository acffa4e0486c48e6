#include "platform/desktop/NotificationDisplay.h"

#include <libnotify/notify.h>

#include <cstring>

namespace platform {
namespace {

std::string takeText(gchar* text) {
    const std::unique_ptr<gchar, decltype(&g_free)> owned(text, g_free);
    return owned.get();
}

std::string validText(const std::string& text) {
    return takeText(g_utf8_make_valid(text.c_str(), -1));
}

bool daemonReadsMarkup() {
    GList* capabilities = notify_get_server_caps();
    const bool found = g_list_find_custom(capabilities, "body-markup", [](gconstpointer a, gconstpointer b) {
                           return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
                       }) != nullptr;
    g_list_free_full(capabilities, g_free);
    return found;
}

/// The text may come from the network, and must not become a link or a picture.
std::string plainBody(const std::string& text) {
    const std::string valid = validText(text);
    return daemonReadsMarkup() ? takeText(g_markup_escape_text(valid.c_str(), -1)) : valid;
}

class ContextScope {
public:
    explicit ContextScope(GMainContext* context) : _context(context) { g_main_context_push_thread_default(context); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    ~ContextScope() { g_main_context_pop_thread_default(_context); }

private:
    GMainContext* _context;
};

void drain(GMainContext* context) {
    while (g_main_context_iteration(context, FALSE)) {
    }
}

}  // namespace

struct NotificationDisplay::Bubble {
    Notification notification;
    std::shared_ptr<NotifyNotification> handle;
    bool selected = false;
    bool closed = false;

    static void onAction(NotifyNotification*, char*, gpointer bubble) { static_cast<Bubble*>(bubble)->selected = true; }
    static void onClosed(NotifyNotification*, gpointer bubble) { static_cast<Bubble*>(bubble)->closed = true; }
};

NotificationDisplay::NotificationDisplay(Clicks clicks)
    : _clicks(clicks), _context(g_main_context_new(), g_main_context_unref) {
    notify_init("Quagmarsh");
}

NotificationDisplay::~NotificationDisplay() {
    _open.clear();
    notify_uninit();
    drain(_context.get());
}

bool NotificationDisplay::show(const Notification& notification) {
    const ContextScope scope(_context.get());
    NotifyNotification* handle = notify_notification_new(validText(notification.title).c_str(),
                                                         plainBody(notification.body).c_str(), "appointment-soon");
    Bubble& bubble = _open.emplace_back(Bubble{notification, {handle, g_object_unref}});
    if (notification.playSound) {
        notify_notification_set_hint(handle, "sound-name", g_variant_new_string("alarm-clock-elapsed"));
    }
    if (_clicks == Clicks::reported) {
        notify_notification_add_action(handle, "default", "OK", Bubble::onAction, &bubble, nullptr);
    }
    g_signal_connect(handle, "closed", G_CALLBACK(Bubble::onClosed), &bubble);

    const bool shown = notify_notification_show(handle, nullptr);
    if (!shown) {
        _open.pop_back();
    }
    return shown;
}

std::vector<Notification> NotificationDisplay::takeSelected() {
    drain(_context.get());
    std::vector<Notification> selected;
    for (const Bubble& bubble : _open) {
        if (bubble.selected) {
            selected.push_back(bubble.notification);
        }
    }
    _open.remove_if([](const Bubble& bubble) { return bubble.selected || bubble.closed; });
    return selected;
}

bool NotificationDisplay::hasOpen() const {
    return !_open.empty();
}

}  // namespace platform
