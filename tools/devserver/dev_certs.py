"""A local CA and a loopback server certificate for the dev chat server.

Made with openssl on first use and kept in the given folder; never
committed. The CA is what dev/test builds of the client trust
(ORVEL_DEV_CA_FILE)."""

import os
import subprocess
import tempfile

CA_CERT = "ca.pem"
SERVER_CERT = "server.pem"
SERVER_KEY = "server-key.pem"


def _openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def ensure_certs(folder):
    """Returns (ca_cert, server_cert, server_key) paths, creating them if needed."""
    os.makedirs(folder, exist_ok=True)
    paths = tuple(os.path.join(folder, name) for name in (CA_CERT, SERVER_CERT, SERVER_KEY))
    if all(os.path.exists(p) for p in paths):
        return paths
    with tempfile.TemporaryDirectory(dir=folder) as work:
        _openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", "ca-key.pem", "-out", CA_CERT, "-days", "30",
                 "-subj", "/CN=Orvel dev chat CA",
                 "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=work)
        _openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", SERVER_KEY, "-out", "server.csr", "-subj", "/CN=127.0.0.1", cwd=work)
        with open(os.path.join(work, "server.ext"), "w") as ext:
            ext.write("basicConstraints=critical,CA:FALSE\n"
                      "keyUsage=critical,digitalSignature\n"
                      "extendedKeyUsage=serverAuth\n"
                      "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
        _openssl("x509", "-req", "-in", "server.csr", "-CA", CA_CERT, "-CAkey", "ca-key.pem",
                 "-CAcreateserial", "-out", SERVER_CERT, "-days", "30", "-extfile", "server.ext", cwd=work)
        # The CA's key is not needed again: it goes with the temporary folder.
        for name in (CA_CERT, SERVER_CERT, SERVER_KEY):
            os.replace(os.path.join(work, name), os.path.join(folder, name))
    return paths
