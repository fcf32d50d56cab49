// Keeping copied data on the clipboard after kivo ends. On X11 and Wayland the
// clipboard holds no data of its own: the program that copied serves it to every
// reader, so a copy vanishes when that program ends. Desktops with a clipboard
// manager take the data over at exit (the toolkit hands it over); elsewhere a
// small standard program gets the data and serves it in kivo's place until
// another program takes the clipboard, and then ends by itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// The MIME type of kivo's copied text.
inline constexpr std::string_view kTextMime = "text/plain;charset=utf-8";

// What the desktop looks like at kivo's exit.
struct ClipboardAtExit {
    std::string_view platform; // Qt's platform plugin: "xcb", "wayland", ...
    bool kivoOwnsClipboard = false;
    bool managerRuns = false; // a clipboard manager owns CLIPBOARD_MANAGER (X11)
};

// The program (with its arguments) that keeps data of `mimeType` on the
// clipboard after exit: xclip on X11 when no clipboard manager runs, wl-copy on
// Wayland. Nothing when another program owns the clipboard already, when a
// clipboard manager takes the data over, or on platforms without a shared
// clipboard to keep (offscreen, ...).
std::optional<std::vector<std::string>> KeeperCommand(const ClipboardAtExit& at,
                                                      std::string_view mimeType);

// Starts a program detached from kivo (a session of its own, no terminal, output
// discarded) with `input` as its standard input, and returns without waiting for
// it. False when the program could not be started.
bool StartServing(const std::vector<std::string>& argv, const std::string& input);

} // namespace kivo
