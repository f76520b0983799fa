"""The bridge soak, shared by the end-to-end test and bench/bridge_soak.py:
the local soak page (tests/e2e/pages/soak-test.html) makes `calls` bridge
calls, blocks of `burst` awaited one by one and all at once in turn, and
reports every answer; this module knows the answer each call must get."""

from x11_session import wait_until

VERSION = "1.0.0"


def expected_answer(i):
    """[ok, value] for call i, as the page numbers them."""
    kind = i % 5
    if kind == 0:
        return [1, f"soak/{i}"]
    if kind == 1:
        return [1, str(i)]
    if kind == 2:
        return [1, VERSION]
    if kind == 3:
        return [0, "join needs `paths`, a list of strings"]
    return [0, "Command plugin:window|set_size not allowed by ACL"]


def start(server, calls, burst, rounds=1):
    """Opens the soak page from the chat page (which must be loaded). With
    rounds > 1 the page runs again each time next_round() lets it."""
    # The page's plan, not a list of calls.
    server.recorder.bridge_calls = {"calls": calls, "burst": burst, "rounds": rounds, "go": 0}
    server.recorder.queue_action("open-soak-page")


def next_round(server, round_):
    server.recorder.bridge_calls = dict(server.recorder.bridge_calls, go=round_)


def wait_done(server, timeout):
    """The page's summary once every answer is reported. The timeout only
    guards against a hang."""
    return wait_until(lambda: (server.recorder.records("soak-done") or [None])[-1], timeout, "the soak's end")


def answers(server, calls):
    """Every reported answer in call order; None where a call never settled.
    Fails on a chunk reported twice or a call reported in no chunk."""
    found = [None] * calls
    seen = [False] * calls
    for chunk in server.recorder.records("soak-results"):
        for offset, answer in enumerate(chunk["results"]):
            i = chunk["from"] + offset
            if seen[i]:
                raise AssertionError(f"call {i} reported twice")
            seen[i] = True
            found[i] = answer
    missing = [i for i, s in enumerate(seen) if not s]
    if missing:
        raise AssertionError(f"{len(missing)} calls never reported, first {missing[:5]}")
    return found


def wrong_answers(found):
    """(call, answer, expected) for each call whose answer is not exactly its own."""
    return [(i, got, expected_answer(i)) for i, got in enumerate(found) if got != expected_answer(i)]
