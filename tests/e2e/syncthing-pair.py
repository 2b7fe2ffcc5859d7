#!/usr/bin/env python3
"""Two Syncthing instances on this machine that share one folder and talk
to nobody else. Used by korvel_syncthing.sh.

  syncthing-pair.py generate HOME_A HOME_B FOLDER_A FOLDER_B
      makes both homes (keys, config): GUI and REST on 127.0.0.1 with an
      API key of our own, sync on tcp://127.0.0.1 only, on free ports
      (the first dials the second);
      no discovery, relays, NAT, usage or crash reports, upgrades or
      browser; the folder shared between the two.
  syncthing-pair.py ports HOME_A HOME_B
      gives both homes new free ports (after a port was taken by someone
      else between the pick and the start).
  syncthing-pair.py rest HOME METHOD PATH [JSON]
      one REST request to the instance of HOME; prints the answer.
  syncthing-pair.py connected HOME yes|no
      exit status 0 when the instance is (yes) or is not (no) connected to
      the other one.
  syncthing-pair.py idle HOME
      exit status 0 when the folder is scanned and pulled (state idle, with
      nothing needed).
"""
import json
import os
import secrets
import socket
import subprocess
import sys
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET

FOLDER_ID = "zv-plans"


def config_path(home):
    return os.path.join(home, "config.xml")


def free_ports(count):
    # Held open together, so the kernel hands out distinct ones; it gives a
    # port just released to nobody else for a while, as it cycles through
    # the range.
    sockets = []
    try:
        for _ in range(count):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.bind(("127.0.0.1", 0))
            sockets.append(s)
        return [s.getsockname()[1] for s in sockets]
    finally:
        for s in sockets:
            s.close()


def device_id(home):
    out = subprocess.run(["syncthing", "serve", "--home=" + home, "--device-id"], check=True,
                         capture_output=True, text=True).stdout
    return out.strip()


def set_text(parent, tag, text):
    node = parent.find(tag)
    if node is None:
        node = ET.SubElement(parent, tag)
    node.text = text


def device_element(root, dev_id, name, address):
    for old in root.findall("device"):
        if old.get("id") == dev_id:
            root.remove(old)
    dev = ET.Element("device", {"id": dev_id, "name": name, "compression": "metadata", "introducer": "false",
                                "skipIntroductionRemovals": "false", "introducedBy": ""})
    ET.SubElement(dev, "address").text = address
    ET.SubElement(dev, "paused").text = "false"
    ET.SubElement(dev, "autoAcceptFolders").text = "false"
    return dev


def write_config(home, own, other, folder, gui_port, listen_port, other_port):
    tree = ET.parse(config_path(home))
    root = tree.getroot()
    for old in root.findall("folder"):
        root.remove(old)
    for dev in root.findall("device"):
        root.remove(dev)
    root.insert(0, device_element(root, own, "self", "dynamic"))
    # Only the first instance dials: when both dial each other at the same
    # moment, each may drop the connection the other kept and their Hello
    # messages time out, again and again. Without discovery, "dynamic" is
    # no address at all; the second one takes the connection that comes.
    address = "tcp://127.0.0.1:%d" % other_port if other_port else "dynamic"
    root.insert(1, device_element(root, other, "other", address))

    folder_el = ET.Element("folder", {"id": FOLDER_ID, "label": "plans", "path": folder, "type": "sendreceive",
                                      "rescanIntervalS": "3600", "fsWatcherEnabled": "true",
                                      "fsWatcherDelayS": "1", "ignorePerms": "false", "autoNormalize": "true"})
    ET.SubElement(folder_el, "filesystemType").text = "basic"
    for dev_id in (own, other):
        ET.SubElement(folder_el, "device", {"id": dev_id, "introducedBy": ""})
    min_free = ET.SubElement(folder_el, "minDiskFree", {"unit": "%"})
    min_free.text = "0"
    ET.SubElement(folder_el, "maxConflicts").text = "10"
    root.insert(2, folder_el)

    gui = root.find("gui")
    gui.set("enabled", "true")
    gui.set("tls", "false")
    set_text(gui, "address", "127.0.0.1:%d" % gui_port)
    key_file = os.path.join(home, "apikey")
    if not os.path.exists(key_file):
        with open(key_file, "w") as f:
            f.write(secrets.token_urlsafe(24))
    with open(key_file) as f:
        set_text(gui, "apikey", f.read().strip())

    options = root.find("options")
    for tag, text in {
        "listenAddress": "tcp://127.0.0.1:%d" % listen_port,
        "globalAnnounceEnabled": "false",
        "localAnnounceEnabled": "false",
        "relaysEnabled": "false",
        "natEnabled": "false",
        "startBrowser": "false",
        "urAccepted": "-1",
        "urSeen": "3",
        "autoUpgradeIntervalH": "0",
        "crashReportingEnabled": "false",
        "restartOnWakeup": "false",
        "setLowPriority": "false",
        "reconnectionIntervalS": "1",
        "announceLANAddresses": "false",
        "stunServer": "",
    }.items():
        set_text(options, tag, text)
    minfree = options.find("minHomeDiskFree")
    if minfree is not None:
        minfree.text = "0"
    tree.write(config_path(home))


def pair_of(home):
    with open(os.path.join(home, "pair.json")) as f:
        return json.load(f)


def save_pair(home_a, home_b):
    a, b = pair_of(home_a), pair_of(home_b)
    gui_a, gui_b, listen_a, listen_b = free_ports(4)
    write_config(home_a, a["own"], b["own"], a["folder"], gui_a, listen_a, listen_b)
    write_config(home_b, b["own"], a["own"], b["folder"], gui_b, listen_b, None)


def generate(home_a, home_b, folder_a, folder_b):
    for home, folder in ((home_a, folder_a), (home_b, folder_b)):
        subprocess.run(["syncthing", "generate", "--home=" + home, "--no-default-folder"], check=True,
                       capture_output=True)
        with open(os.path.join(home, "pair.json"), "w") as f:
            json.dump({"own": device_id(home), "folder": os.path.abspath(folder)}, f)
    save_pair(home_a, home_b)


def rest(home, method, path, body=None):
    root = ET.parse(config_path(home)).getroot()
    gui = root.find("gui")
    url = "http://" + gui.find("address").text + path
    data = body.encode() if body is not None else None
    request = urllib.request.Request(url, data=data, method=method,
                                     headers={"X-API-Key": gui.find("apikey").text,
                                              "Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=30) as answer:
        return answer.read().decode()


def other_id(home):
    own = pair_of(home)["own"]
    root = ET.parse(config_path(home)).getroot()
    return next(dev.get("id") for dev in root.findall("device") if dev.get("id") != own)


def main(argv):
    command = argv[1]
    try:
        if command == "generate":
            generate(*argv[2:6])
        elif command == "ports":
            save_pair(argv[2], argv[3])
        elif command == "rest":
            print(rest(argv[2], argv[3], argv[4], argv[5] if len(argv) > 5 else None))
        elif command == "connected":
            connections = json.loads(rest(argv[2], "GET", "/rest/system/connections"))["connections"]
            connected = connections.get(other_id(argv[2]), {}).get("connected", False)
            return 0 if connected == (argv[3] == "yes") else 1
        elif command == "idle":
            status = json.loads(rest(argv[2], "GET", "/rest/db/status?folder=" + FOLDER_ID))
            return 0 if status["state"] == "idle" and status["needTotalItems"] == 0 else 1
        elif command == "other-id":
            print(other_id(argv[2]))
        else:
            print("unknown command " + command, file=sys.stderr)
            return 2
    except (urllib.error.URLError, ConnectionError, OSError) as error:
        print("syncthing-pair: %s: %s" % (command, error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
