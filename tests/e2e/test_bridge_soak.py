"""A long run of the page bridge in the real Linux client: a local test page
makes 20,000 calls, in blocks awaited one by one and blocks sent all at once,
granted and refused; every call settles once with exactly its own answer, and
the client still closes with status 0.

Needs the dev/test build (preset linux-dev), which embeds tests/e2e/pages."""

import unittest

import bridge_soak
from e2e_session import ClientTest, Session

SESSION = Session()
setUpModule, tearDownModule = SESSION.start, SESSION.stop

CALLS = 20_000
BURST = 250  # below the bridge's limit of 1000 calls waiting at once


class BridgeSoakTest(ClientTest):
    session = SESSION
    data_prefix = "orvel-soak-e2e-"

    def test_every_call_settles_once_with_its_own_answer(self):
        client = self.start_client(wait_for_load=True)
        bridge_soak.start(self.server, CALLS, BURST)
        done = bridge_soak.wait_done(self.server, 900)
        self.assertEqual(done["calls"], CALLS)
        self.assertEqual((done["sequential"], done["concurrent"]), (CALLS // 2, CALLS // 2))
        found = bridge_soak.answers(self.server, CALLS)
        self.assertEqual(found.count(None), 0, "calls that never settled")
        self.assertEqual(bridge_soak.wrong_answers(found)[:5], [])
        self.display.close(client.window)
        self.assertEqual(client.wait_exit(), 0, client.output())


if __name__ == "__main__":
    unittest.main()
