# Sourced by the crawl benchmarks: checks the corpus site and the lze binary, serves the site
# on 127.0.0.1 with Python's http.server until the script ends, and points the profile and
# data folders into a scratch folder. Needs: name (for messages), lze, site. Sets: port, work.

if [[ ! -f $site/index.html ]]; then
    echo "$name: no corpus at $site (build it with make-corpus.sh of the shared bench folder)" >&2
    exit 1
fi
if [[ ! -x $lze ]]; then
    echo "$name: no lze binary at $lze" >&2
    exit 1
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server -b 127.0.0.1 -d "$site" "$port" >/dev/null 2>&1 &
server=$!
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1',$port),1)" 2>/dev/null && break
    sleep 0.1
done

# A private profile and data folder: the user's settings and word lists stay out of it.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
