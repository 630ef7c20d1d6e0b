#!/usr/bin/env python3
"""Peak memory of the language server on a large description.

    bench/lsp_memory.py KIVDB MAKE_DIALOG [--widgets N] [--markdown FILE]

writes the benchmark dialog of N widgets (400,000 by default, a description
of about 50 MB) with its catalogs into a fresh directory and runs
`kivdb lsp` on it as a whole process over its pipes, as an editor does:
the document opened, its diagnostics awaited, a hover in its middle (which
needs the places of every block), one character typed there, the new
diagnostics awaited, a hover again, then shutdown and exit, which waits for
the translation-fit pass still running. The peak resident set comes from
the system. The target is the commands' own: at most 5 times the
description file's size plus 20 MiB. Prints a Markdown table (and writes it
to FILE) and exits 1 when the server misses the target or fails.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

from command_memory import FACTOR, SPARE


class Client:
    """Framed JSON-RPC with one server process."""

    def __init__(self, argv):
        self.process = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.next_id = 1

    def send(self, message):
        body = json.dumps(dict(message, jsonrpc="2.0")).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def receive(self, wanted=None):
        """The next message; with `wanted`, None for a body without those bytes."""
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the server closed its output")
            if line in (b"\r\n", b"\n"):
                break
            name, _, value = line.decode().partition(":")
            if name.strip().lower() == "content-length":
                length = int(value)
        body = self.process.stdout.read(length)
        return json.loads(body) if wanted is None or wanted in body else None

    def request(self, method, params):
        ident = self.next_id
        self.next_id += 1
        self.send({"id": ident, "method": method, "params": params})
        while True:
            message = self.receive()
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result")

    def diagnostics(self, version):
        # The translation-fit warnings of a large text are tens of megabytes:
        # only the message awaited is parsed.
        while True:
            message = self.receive(b'"version":%d}}' % version)
            if message and message.get("method") == "textDocument/publishDiagnostics" and \
                    message["params"].get("version") == version:
                return message["params"]["diagnostics"]

    def finish(self):
        self.request("shutdown", None)
        self.send({"method": "exit"})
        self.process.stdin.close()
        _, status, usage = os.wait4(self.process.pid, 0)
        self.process.returncode = os.waitstatus_to_exitcode(status)
        return usage.ru_maxrss * 1024, self.process.returncode


def session(kivdb, directory, file):
    """Runs the editor's session; the server's peak and exit status."""
    with open(file, encoding="utf-8", errors="surrogateescape") as source:
        text = source.read()
    uri = "file://" + file
    client = Client([kivdb, "lsp", "--debounce", "0", "--path", directory])
    try:
        client.request("initialize", {"processId": None, "rootUri": None, "capabilities": {}})
        client.send({"method": "initialized", "params": {}})
        client.send({"method": "textDocument/didOpen",
                     "params": {"textDocument": {"uri": uri, "languageId": "kivdlg", "version": 1, "text": text}}})
        errors = [d for d in client.diagnostics(1) if d.get("severity") == 1]
        if errors:
            raise RuntimeError("the description has errors: %s" % errors[0]["message"])
        middle = text.count("\n") // 2
        # On the first statement line past the middle: a hover there needs
        # the places of every block.
        at = {"line": middle, "character": 4}
        document = {"uri": uri}
        client.request("textDocument/hover", {"textDocument": document, "position": at})
        client.send({"method": "textDocument/didChange",
                     "params": {"textDocument": {"uri": uri, "version": 2},
                                "contentChanges": [{"range": {"start": {"line": middle, "character": 0},
                                                              "end": {"line": middle, "character": 0}},
                                                    "text": " "}]}})
        client.diagnostics(2)
        client.request("textDocument/hover", {"textDocument": document, "position": at})
        return client.finish()
    finally:
        if client.process.returncode is None:
            client.process.kill()
            client.process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kivdb")
    parser.add_argument("make_dialog")
    parser.add_argument("--widgets", type=int, default=400000)
    parser.add_argument("--markdown")
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="kivdb_lsp_memory_")
    try:
        name = "Form%d" % options.widgets
        subprocess.run([options.make_dialog, str(options.widgets), work], check=True, stdout=subprocess.DEVNULL)
        file = os.path.join(work, name + ".KivDlg")
        size = os.path.getsize(file)
        limit = FACTOR * size + SPARE
        try:
            peak, status = session(options.kivdb, work, file)
            failure = None if status == 0 else "exit status %d" % status
        except (RuntimeError, OSError, ValueError) as e:
            peak, failure = 0, str(e)
        verdict = "**failed (%s)**" % failure if failure else ("met" if peak <= limit else "**missed**")
        text = "\n".join([
            "| Language server (%s widgets, description %.1f MB) | peak (MiB) | x description | limit %d x + 20 MiB |"
            % (format(options.widgets, ","), size / 1e6, FACTOR),
            "|---|---:|---:|---|",
            "| `kivdb lsp`: open, hover, one character typed, hover | %.1f | %.2f | %s |"
            % (peak / 2**20, peak / size, verdict),
        ]) + "\n"
        sys.stdout.write(text)
        if options.markdown:
            with open(options.markdown, "w") as out:
                out.write(text)
        return 0 if verdict == "met" else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
