#!/usr/bin/env python3
"""Waits until the dev chat server has recorded a report of the given kind
(for example "load") and prints it; exits 1 after the timeout."""

import argparse
import json
import os
import ssl
import sys
import time
import urllib.request

import dev_certs


def reports(origin, ca_file):
    context = ssl.create_default_context(cafile=ca_file)
    with urllib.request.urlopen(origin + "/test/reports", context=context, timeout=5) as answer:
        return json.load(answer)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind")
    parser.add_argument("--origin", default="https://127.0.0.1:47443")
    parser.add_argument("--certs", required=True)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    ca_file = os.path.join(args.certs, dev_certs.CA_CERT)
    deadline = time.monotonic() + args.timeout
    while time.monotonic() < deadline:
        try:
            found = [r for r in reports(args.origin, ca_file) if r.get("kind") == args.kind]
            if found:
                print(json.dumps(found[-1]))
                return 0
        except OSError:
            pass  # not listening yet
        time.sleep(0.2)
    print(f"no '{args.kind}' report within {args.timeout:.0f}s", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
