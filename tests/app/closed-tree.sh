# Sourced by the session harnesses (host-session.sh, wayland-session.sh): a tree
# in a home only its owner may enter (root's /root, a Debian 13 user's 0700
# home) is shown to the unprivileged test user through a bind mount of its top
# folder in /tmp, in a mount namespace of the test's own.
#
#   closed_tree_show FOLDER   finds the folder to show and an empty one in /tmp to
#                             show it at; sets closed_tree_hidden, closed_tree_shown
#                             and closed_tree_enter (the command that enters such a
#                             namespace: closed_tree_enter... DIR COMMAND... runs
#                             COMMAND in DIR there); says why not in closed_tree_failure
#   closed_tree_path PATH     PATH as the namespace shows it
# Root's own view is unchanged: outside the namespace the shown folder stays
# empty, and the trap that removes it is the caller's.

closed_tree_show() {
  local folder child=""
  folder=$(dirname "$1")
  closed_tree_failure=""
  while [ "$folder" != / ] && [ "$(($(stat -c '0%a' "$folder") & 1))" -eq 1 ]; do
    child=$folder
    folder=$(dirname "$folder")
  done
  if [ "$folder" = / ] || [ -z "$child" ]; then
    closed_tree_failure="no folder above it is open to every user"
    return 1
  fi
  closed_tree_hidden=$child
  closed_tree_shown=$(mktemp -d /tmp/vantrel-tree.XXXXXX) && chmod 755 "$closed_tree_shown" || {
    closed_tree_failure="cannot make a folder in /tmp"
    return 1
  }
  # A private namespace, where the root may be made private (not in a chroot, whose
  # root is no mount point); else the namespace as it comes, where the bind mount
  # must not reach the machine's own (in check-fresh's chroot it does not).
  local propagation=private
  if ! unshare --mount --propagation private -- sh -c 'mount --bind "$1" "$2"' sh "$closed_tree_hidden" "$closed_tree_shown" 2>/dev/null; then
    propagation=unchanged
    if ! unshare --mount --propagation unchanged -- sh -c 'mount --bind "$1" "$2"' sh "$closed_tree_hidden" "$closed_tree_shown" 2>/dev/null; then
      rmdir "$closed_tree_shown"
      closed_tree_failure="unshare --mount and a bind mount are not allowed here"
      return 1
    fi
    if mountpoint -q "$closed_tree_shown"; then
      umount "$closed_tree_shown"
      rmdir "$closed_tree_shown"
      closed_tree_failure="a mount in a namespace of its own would reach the whole machine here"
      return 1
    fi
  fi
  closed_tree_enter=(unshare --mount --propagation "$propagation" -- sh -c
    'mount --bind "$1" "$2" && cd "$3" && shift 3 && exec "$@"' sh "$closed_tree_hidden" "$closed_tree_shown")
}

closed_tree_path() {
  echo "${1/#"$closed_tree_hidden"/$closed_tree_shown}"
}
