#!/usr/bin/env bash
# scripts/setup against stand-ins for apt-get, dpkg and service: it installs only
# what is missing, stops only the services its own installs started, takes
# smtp-sink and smtp-source without installing postfix, and a second run changes
# nothing.
set -euo pipefail
setup="$1/scripts/setup"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
export STATE="$work" RQ_SMTP_TOOLS_DIR="$work/smtp-tools" PATH="$work/bin:$PATH"

# Every package counts as installed except those listed in $STATE/missing.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
pkg="${@: -1}"
grep -qx "$pkg" "$STATE/missing" && exit 1
echo "install ok installed"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STATE/log"
case "$1" in
install)
  for p in "$@"; do grep -vx -- "$p" "$STATE/missing" >"$STATE/missing.new" || true; mv "$STATE/missing.new" "$STATE/missing"; done ;;
download) touch "$2_3.7_amd64.deb" ;;
esac
STUB
cat >"$work/bin/dpkg-deb" <<'STUB'
#!/usr/bin/env bash
echo "dpkg-deb $1" >>"$STATE/log"
mkdir -p "$3/usr/sbin" "$3/usr/lib/postfix"
for f in "$3/usr/sbin/smtp-sink" "$3/usr/sbin/smtp-source" "$3/usr/sbin/postfix"; do printf '#!/bin/sh\n' >"$f"; chmod +x "$f"; done
touch "$3/usr/lib/postfix/libpostfix-util.so" "$3/usr/lib/postfix/libpostfix-global.so"
STUB
printf '#!/usr/bin/env bash\necho "service $*" >>"$STATE/log"\n' >"$work/bin/service"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

failures=0
check() {  # description, then a command that must succeed
  local what="$1"; shift
  if ! "$@"; then echo "FAILED: $what"; echo "--- log:"; cat "$STATE/log" 2>/dev/null || true; failures=$((failures + 1)); fi
}
run_setup() { : >"$STATE/log"; "$setup" >"$work/out" 2>&1 || { cat "$work/out"; return 1; }; }

# A machine that lacks dovecot: the run installs it, and stops what the install started.
printf 'dovecot-core\ncmake\n' >"$STATE/missing"
check "first run" run_setup
check "installs only what is missing" grep -qx "apt-get install -y --no-install-recommends cmake dovecot-core" "$STATE/log"
check "stops the dovecot it installed" grep -qx "service dovecot stop" "$STATE/log"
check "never installs postfix" bash -c '! grep -q "install.*postfix" "$STATE/log"'
check "unpacks postfix instead" grep -qx "apt-get download postfix" "$STATE/log"
for f in smtp-sink smtp-source lib/libpostfix-util.so lib/libpostfix-global.so; do
  check "takes $f" test -e "$RQ_SMTP_TOOLS_DIR/$f"
done
check "takes nothing else of postfix" test ! -e "$RQ_SMTP_TOOLS_DIR/postfix"

# Again: nothing to install, no service touched, nothing downloaded.
check "second run" run_setup
check "second run leaves the machine alone" test "$(grep -v '^dpkg-query' "$STATE/log" | wc -l)" -eq 0

# A machine that runs its own dovecot: installing something else leaves it running.
printf 'cmake\n' >"$STATE/missing"
check "run beside a dovecot of the machine" run_setup
check "no service stopped" bash -c '! grep -q "^service" "$STATE/log"'

[ "$failures" -eq 0 ] && echo "setup_test: passed"
exit "$failures"
