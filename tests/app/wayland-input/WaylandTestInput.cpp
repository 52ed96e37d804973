// Presses for the Wayland end-to-end tests, sent as a virtual pointer and a
// virtual keyboard of the compositor's seat, the way a real device would (a
// headless compositor has no input device of its own).
//   wayland_test_input press X Y WIDTH HEIGHT [left|right]
//     moves the pointer to X,Y of a WIDTH x HEIGHT layout and presses there
//   wayland_test_input key Escape
// Exits 0 once the compositor has taken the events, 2 on bad arguments, 1 when
// the compositor offers neither protocol.

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The bound globals, given back before the display is disconnected.
struct Globals {
    Globals() = default;
    // Copying is deleted because the destructor destroys the bound proxies, and a copy would
    // destroy them twice.
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;
    // In main, globals is declared after the display, so this runs before the disconnect, and
    // after the registry is destroyed.
    ~Globals()
    {
        if (keyboardManager != nullptr) {
            zwp_virtual_keyboard_manager_v1_destroy(keyboardManager);
        }
        if (pointerManager != nullptr) {
            zwlr_virtual_pointer_manager_v1_destroy(pointerManager);
        }
        if (seat != nullptr) {
            wl_seat_destroy(seat);
        }
    }

    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
};

void announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    // data is the Globals passed to wl_registry_add_listener in main.
    auto& globals = *static_cast<Globals*>(data);
    const std::string_view kind(interface);
    // Only the first seat announced is bound; every global is bound at version 1.
    if (kind == wl_seat_interface.name && globals.seat == nullptr) {
        globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (kind == zwlr_virtual_pointer_manager_v1_interface.name) {
        globals.pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (kind == zwp_virtual_keyboard_manager_v1_interface.name) {
        globals.keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

// Removed globals are ignored, because the tool exits after one action.
void forget(void*, wl_registry*, std::uint32_t) {}

// The order of the initializers matches the listener's fields: global, then global_remove.
const wl_registry_listener registryListener{announce, forget};

std::uint32_t now()
{
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// A pause between press and release, as a hand makes: clients that act on the
// release see the press first.
void pause()
{
    // 40 ms per gap, applied between motion, press, release and unplugging.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

int press(wl_display* display, const Globals& globals, std::uint32_t x, std::uint32_t y, std::uint32_t width,
          std::uint32_t height, std::uint32_t button)
{
    if (globals.pointerManager == nullptr) {
        std::fputs("wayland_test_input: the compositor offers no virtual pointer\n", stderr);
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointerManager, globals.seat);
    // x and y are given against an extent of width by height, which the compositor maps onto its
    // layout. Each group of events is closed by a frame.
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
    zwlr_virtual_pointer_v1_frame(pointer);
    // The roundtrip returns only after the compositor has handled every earlier request, which is
    // what exit 0 promises.
    wl_display_roundtrip(display);
    pause();
    zwlr_virtual_pointer_v1_button(pointer, now(), button, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    pause();
    zwlr_virtual_pointer_v1_button(pointer, now(), button, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    // The pointer stays plugged in a little, so the clients read the frame
    // before the device goes.
    pause();
    // The destroy is sent and round-tripped so that it reaches the compositor before the display
    // disconnects.
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    return 0;
}

int key(wl_display* display, const Globals& globals, std::string_view name)
{
    // Unlike the pointer path, the keyboard is refused without a seat.
    if (globals.keyboardManager == nullptr || globals.seat == nullptr) {
        std::fputs("wayland_test_input: the compositor offers no virtual keyboard\n", stderr);
        return 1;
    }
    if (name != "Escape") {
        std::fputs("wayland_test_input: only Escape is known\n", stderr);
        return 2;
    }
    // Null rule names compile the default keymap.
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                             &xkb_context_unref);
    const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap) {
        std::fputs("wayland_test_input: no keymap\n", stderr);
        return 1;
    }
    const std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    // The size includes the terminating NUL, so the keymap text arrives null-terminated.
    const std::size_t size = std::strlen(text.get()) + 1;
    // The keymap goes to the compositor as a file descriptor, so it is written into an anonymous
    // memory file.
    const int file = memfd_create("keymap", MFD_CLOEXEC);
    if (file < 0 || write(file, text.get(), size) != static_cast<ssize_t>(size)) {
        std::perror("wayland_test_input: keymap");
        return 1;
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboardManager, globals.seat);
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file, static_cast<std::uint32_t>(size));
    // libwayland duplicates the descriptor when the request is marshalled, so it can be closed
    // right after the call.
    close(file);
    wl_display_roundtrip(display);
    pause();
    // KEY_ESC is the evdev code the keymap maps, and no modifier state is sent.
    zwp_virtual_keyboard_v1_key(keyboard, now(), KEY_ESC, WL_KEYBOARD_KEY_STATE_PRESSED);
    wl_display_roundtrip(display);
    pause();
    zwp_virtual_keyboard_v1_key(keyboard, now(), KEY_ESC, WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(display);
    pause();
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    return 0;
}

int usage()
{
    std::fputs("usage: wayland_test_input press X Y WIDTH HEIGHT [left|right] | key Escape\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // press takes X Y WIDTH HEIGHT (argc 6) plus an optional button (argc 7); key takes one name
    // (argc 3).
    const std::string_view action = argc > 1 ? argv[1] : "";
    if (!((action == "press" && (argc == 6 || argc == 7)) || (action == "key" && argc == 3))) {
        return usage();
    }
    // nullptr connects to the display named by WAYLAND_DISPLAY, or to the default socket.
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(wl_display_connect(nullptr),
                                                                                &wl_display_disconnect);
    if (!display) {
        std::fputs("wayland_test_input: no Wayland display\n", stderr);
        return 1;
    }
    Globals globals;
    const std::unique_ptr<wl_registry, decltype(&wl_registry_destroy)> registry(wl_display_get_registry(display.get()),
                                                                                &wl_registry_destroy);
    wl_registry_add_listener(registry.get(), &registryListener, &globals);
    // One roundtrip has the registry announce every current global to announce() before either
    // action looks at globals.
    wl_display_roundtrip(display.get());
    if (action == "key") {
        return key(display.get(), globals, argv[2]);
    }
    // strtoul stops at the first non-digit, so 12px reads as 12 and text with no digits as 0.
    const auto number = [](const char* text) { return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)); };
    const std::string_view button = argc == 7 ? argv[6] : "left";
    if (button != "left" && button != "right") {
        return usage();
    }
    // BTN_LEFT and BTN_RIGHT are the evdev button codes the virtual pointer sends.
    return press(display.get(), globals, number(argv[2]), number(argv[3]), number(argv[4]), number(argv[5]),
                 button == "left" ? BTN_LEFT : BTN_RIGHT);
}
