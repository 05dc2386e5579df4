# Mouse clicks for a program running in a tmux pane, sent as SGR mouse reports.
# Sourced by the end-to-end test and the benchmark; the sourcing script defines `tm`, its
# tmux command for a private server.

# tmux_click TARGET COLUMN ROW: a left press and release at one screen cell.
tmux_click() {
    local target="$1" press release
    press="$(printf '\033[<0;%d;%dM' "$2" "$3" | od -An -tx1)"
    release="$(printf '\033[<0;%d;%dm' "$2" "$3" | od -An -tx1)"
    # shellcheck disable=SC2086  # one argument per byte
    tm send-keys -t "$target" -H $press
    # shellcheck disable=SC2086
    tm send-keys -t "$target" -H $release
}
