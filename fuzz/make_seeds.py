#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target from the sandbox's demo answers.

    fuzz/make_seeds.py [SANDBOX]      SANDBOX: build/release/sandbox/qvb-sandbox by default

The sandbox is started on a free port, asked what the app asks (signed as the app signs), and
stopped. Each seed is an input as its target reads it (parts cut by a line "~~~~"; see
fuzz/README.md). A few hand-made answers the demo data never gives (failures, an expired session,
lists holding other things than objects) are added to each. Run it again after changing the
sandbox's data; the seeds under fuzz/corpus/ are replaced, the rest of fuzz/ is left alone.
"""
import hashlib
import json
import os
import plistlib
import re
import shutil
import subprocess
import sys
import urllib.parse
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
CUT = "\n~~~~\n"

config = json.load(open(os.path.join(ROOT, "resources", "config", "defaults.json")))
APP_KEY, SECRET = config["appKey"], config["appSecret"]


def sign(params):
    pairs = dict(params, appkey=APP_KEY)
    text = SECRET + "".join(k + str(pairs[k]) for k in sorted(pairs))
    return hashlib.md5(text.encode()).hexdigest().upper()


class Sandbox:
    def __init__(self, program):
        self.process = subprocess.Popen([program, "--port", "0"], stdout=subprocess.PIPE,
                                        text=True)
        line = self.process.stdout.readline()
        # "qvb-sandbox listening on http://127.0.0.1:PORT/qvb-api/1.1.1/"
        address = urllib.parse.urlsplit(line.strip().split(" on ")[1])
        self.base = f"{address.scheme}://{address.netloc}"

    def stable(self, text):
        """Pictures and pages point at the sandbox's port; the default one keeps seeds stable."""
        return text.replace(self.base, "http://127.0.0.1:18470")

    def api(self, path, params=None, method="GET"):
        params = {k: str(v) for k, v in (params or {}).items()}
        query = urllib.parse.urlencode(sorted(params.items()))
        url = f"{self.base}/qvb-api/1.1.1/{path}"
        headers = {"appkey": APP_KEY, "sign": sign(params)}
        if method == "GET":
            request = urllib.request.Request(url + ("?" + query if query else ""), headers=headers)
        else:
            headers["Content-Type"] = "application/x-www-form-urlencoded"
            request = urllib.request.Request(url, data=query.encode(), headers=headers)
        return self.stable(urllib.request.urlopen(request).read().decode())

    def get(self, path):
        return self.stable(urllib.request.urlopen(self.base + path).read().decode())

    def stop(self):
        self.process.terminate()
        self.process.wait()


def compact(text, keep=3):
    """The answer with its lists cut to their first few items: small seeds mutate better."""
    def cut(value):
        if isinstance(value, list):
            return [cut(item) for item in value[:keep]]
        if isinstance(value, dict):
            return {key: cut(item) for key, item in value.items()}
        return value
    return json.dumps(cut(json.loads(text)), ensure_ascii=False, separators=(",", ":"))


def envelope(data, code="0", message=""):
    return json.dumps({"code": code, "message": message, "data": data}, ensure_ascii=False,
                      separators=(",", ":"))


def paged(items, code="0"):
    return envelope({"data": items}, code)


# Answers every reader must take: failures, refusals, an expired session, odd lists.
ODD = {
    "expired": envelope(None, -300, "登录过期"),
    "refused": envelope(None, 1, "参数错误"),
    "status500": "status 500\n",
    "status404": 'status 404\n{"detail":{"non_field_errors":["没有找到"]}}',
    "timeout": "timeout\n",
    "notjson": "<html>502 Bad Gateway</html>",
    "oddlist": paged([1, None, "x", [], {}, {"slidePic": []}, {"slidePic": "http://h/p.png"}]),
    "nulls": envelope({"data": None}),
}


def plist(value):
    return plistlib.dumps(value, sort_keys=False).decode()


def write(target, name, *parts):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
        out.write(CUT.join(parts))


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        ROOT, "build", "release", "sandbox", "qvb-sandbox")
    shutil.rmtree(CORPUS, ignore_errors=True)
    sandbox = Sandbox(program)
    try:
        page = {"pageNo": 1, "pageSize": 20, "longitude": "104.065840", "latitude": "30.657420"}
        recommend = compact(sandbox.api("mch/recommend", {"city": "成都"}))
        quality = compact(sandbox.api("mch/highQuality", dict(page, city="成都")))
        fullpage = compact(sandbox.api("mch/highQuality", dict(page, city="成都")), keep=20)
        search = compact(sandbox.api(
            "mch/search", dict(page, mchCity="成都", trade="", keyword="火锅")))
        trades = compact(sandbox.api("mch/trades"))
        detail = compact(sandbox.api("mch/get", {"code": "CD001"}))
        comments = compact(sandbox.api(
            "mch/comment", {"mchCode": "CD001", "pageNo": 1, "pageSize": 10}, "POST"))
        top = compact(sandbox.api("user/information/topInfo/get", method="POST"))
        news = compact(sandbox.api("user/information/get", {"pageNo": 1, "pageSize": 10}))
        digest = hashlib.md5(("123456" + config["passwordSalt"]).encode()).hexdigest().upper()
        login = compact(sandbox.api(
            "user/login", {"phone": "13800138000", "password": digest}, "POST"))
        token = json.loads(login)["data"]["token"]
        mine = {"token": token, "pageNo": 1, "pageSize": 10}
        records = {kind: compact(sandbox.api(f"user/wallet/{kind}/get", mine, "POST"))
                   for kind in ("feedback", "consumRecord", "withdraw")}
        unpaid = compact(sandbox.api("user/order/get", dict(mine, searchFlag=1), "POST"))
        completed = compact(sandbox.api("user/order/get", dict(mine, searchFlag=3), "POST"))
        waiting = compact(sandbox.api("user/comment/userWaitingComments/get", mine, "POST"))
        own = compact(sandbox.api("user/comment/userComments/get", mine, "POST"))
        addresses = compact(sandbox.api("user/userInfo/address/get", {"token": token}, "POST"))
        wrong_password = compact(sandbox.api(
            "user/order/confirm", {"token": token, "orderId": "O20160001", "flag": "true",
                                   "password": "0" * 32}, "POST"))
        # A session token is new at every login.
        login = re.sub(r'"token":"\w*"', '"token":"' + "0123456789abcdef" * 2 + '"', login)
        refused_login = compact(sandbox.api(
            "user/login", {"phone": "13800138000", "password": "0" * 32}, "POST"))
        token = json.loads(sandbox.api(
            "user/login", {"phone": "13800138000", "password": digest}, "POST"))["data"]["token"]
        mine_user = compact(sandbox.api("user/userBaseInfo/get", {"token": token}, "POST"))
        mine_user = re.sub(r'"token":"\w*"', '"token":"' + "0123456789abcdef" * 2 + '"',
                           mine_user)
        messages = compact(sandbox.api(
            "user/message/get", {"pageNo": 1, "pageSize": 20, "token": token}))
        invited = compact(sandbox.api("user/recommendProfit/mch/get", {"token": token}, "POST"))
        profits = compact(sandbox.api(
            "user/recommendProfit/get",
            {"pageNo": 1, "pageSize": 20, "token": token, "targetMchCode": ""}, "POST"))
        link = compact(sandbox.api("user/recomendInfo/get", {"token": token}, "POST"))
        upload_token = compact(sandbox.api("user/getQiniuToken", method="POST"))
        upload_token = re.sub(r'"data":"\w*"', '"data":"' + "0123456789ab" + '"', upload_token)
        # The password forms, on an account of their own: the demo account keeps its password.
        newcomer = {"phone": "13700137000"}
        register_code = compact(sandbox.api("sms/sendCommonCode", newcomer, "POST"))
        wrong_register = compact(sandbox.api(
            "user/register", dict(newcomer, verifyCode="000000", password=digest), "POST"))
        registered = compact(sandbox.api(
            "user/register", dict(newcomer, verifyCode="123456", password=digest), "POST"))
        newcomer_login = compact(sandbox.api(
            "user/login", dict(newcomer, password=digest), "POST"))
        newcomer_token = json.loads(newcomer_login)["data"]["token"]
        newcomer_login = newcomer_login.replace(newcomer_token, "0123456789abcdef" * 2)
        taken_code = compact(sandbox.api("sms/sendCommonCode", {"phone": "13800138000"}, "POST"))
        reset_code = compact(sandbox.api("sms/sendForgetPwdCode", newcomer, "POST"))
        unknown_code = compact(sandbox.api("sms/sendForgetPwdCode", {"phone": "13600136000"},
                                           "POST"))
        wrong_reset = compact(sandbox.api(
            "user/findPassword", dict(newcomer, verifyCode="000000", password=digest), "POST"))
        reset = compact(sandbox.api(
            "user/findPassword", dict(newcomer, verifyCode="123456", password=digest), "POST"))
        wrong_old = compact(sandbox.api(
            "user/updatePassword", {"token": newcomer_token, "oldPassword": "0" * 32,
                                    "newPassword": digest}, "POST"))
        changed = compact(sandbox.api(
            "user/updatePassword", {"token": newcomer_token, "oldPassword": digest,
                                    "newPassword": digest}, "POST"))
        route = compact(sandbox.get(
            "/route/driving?origin=104.065840,30.657420&destination=104.023702,30.671714"
            "&extensions=all"))
    finally:
        sandbox.stop()

    empty = paged([])
    # The shapes the unit tests' fixtures answer with: numbers where the demo has texts, merchants
    # without pictures.
    fixture_merchants = paged([{"name": f"推荐{i}", "code": str(i), "trade": "美食餐饮",
                                "distance": f"{i}.2km", "highQuality": i % 2, "slidePic": []}
                               for i in range(3)])
    fixture_comments = paged([{"commentId": i, "content": "好吃", "createTime": f"2016-08-0{i}",
                               "userNickName": f"用户{i}"} for i in range(1, 4)])
    write("home", "demo", recommend, quality)
    write("home", "search", recommend, search)
    write("home", "fullpage", recommend, fullpage)
    write("home", "fixture", fixture_merchants, fixture_merchants)
    write("home", "empty", empty, empty)
    for name, odd in ODD.items():
        write("home", name, odd, odd)

    write("news", "demo", top, news)
    write("news", "empty", envelope([]), empty)
    for name, odd in ODD.items():
        write("news", name, odd, odd)

    write("industries", "demo", trades)
    write("industries", "oddlist", envelope([1, None, {}, {"icon": ",,x y"}, {"name": None}]))
    for name in ("expired", "status500", "notjson"):
        write("industries", name, ODD[name])

    write("merchant_detail", "demo", detail, comments, route)
    write("merchant_detail", "fixture", envelope({"code": "M0001", "name": "蜀香园"}),
          fixture_comments)
    write("merchant_detail", "nopictures",
          envelope({"name": "无图", "slidePic": [], "morePic": None, "latitude": "x"}), empty)
    write("merchant_detail", "nowhere",
          envelope({"name": "零", "latitude": "0", "longitude": "0", "desc": ""}), ODD["oddlist"])
    for name, odd in ODD.items():
        write("merchant_detail", name, odd, odd)

    write("comments", "demo", comments)
    write("comments", "fixture", fixture_comments)
    write("comments", "empty", empty)
    for name, odd in ODD.items():
        write("comments", name, odd)

    accepted_code = envelope(None, message="验证码已发送")
    write("wallet_forms", "accepted", accepted_code,
          envelope({"aviableBalance": "760.50"}, message="提现申请已提交"))
    write("wallet_forms", "wrongcode", accepted_code, envelope(None, 1, "验证码错误或已失效"))
    for name, odd in ODD.items():
        write("wallet_forms", name, odd, odd)

    write("password_forms", "register", register_code, registered, newcomer_login)
    write("password_forms", "wrongcode", register_code, wrong_register)
    write("password_forms", "taken", taken_code)
    write("password_forms", "nouser", register_code, registered, envelope(None))
    write("password_forms", "reset", reset_code, reset)
    write("password_forms", "unknown", unknown_code, wrong_reset)
    write("password_forms", "change", changed)
    write("password_forms", "wrongold", wrong_old)
    for name, odd in ODD.items():
        write("password_forms", name, odd, odd, odd)

    done = envelope(None, "0", "成功")
    write("orders", "demo", unpaid, done)
    write("orders", "completed", completed, done)
    write("orders", "wrongpassword", unpaid, wrong_password)
    write("orders", "gone", unpaid, envelope(None, "-2", "订单状态已变更，请刷新"))
    write("orders", "nocode", unpaid, '{"message":"ok"}')
    write("orders", "amounts", paged([{"orderId": 1, "totalAmount": 1e300, "balanceAmount": "-0.005",
                                       "cashAmount": "abc", "state": "9x"},
                                      {"totalAmount": None, "state": -1}]), done)
    write("orders", "empty", empty, done)
    for name, odd in ODD.items():
        write("orders", name, odd, odd)

    write("user_comments", "demo", waiting, own, done)
    write("user_comments", "refused", waiting, own, ODD["refused"])
    write("user_comments", "long", paged([{"id": "W", "content": "好" * 2000, "pic": ""}]),
          paged([{"content": "长" * 5000}]), done)
    write("user_comments", "empty", empty, empty, done)
    for name, odd in ODD.items():
        write("user_comments", name, odd, odd, odd)

    write("addresses", "demo", addresses, done, done, done)
    write("addresses", "five", envelope([{"id": str(i), "name": "n", "defaultFlag": str(i % 2)}
                                         for i in range(5)]), done, done, done)
    write("addresses", "refused", addresses, ODD["refused"], ODD["refused"], ODD["refused"])
    write("addresses", "odd", envelope([1, None, {}, {"id": None, "zone": None}]), done, done,
          done)
    write("addresses", "empty", envelope([]), done, done, done)
    for name, odd in ODD.items():
        write("addresses", name, odd, odd, odd, odd)

    write("login", "demo", login)
    write("login", "refused", refused_login)
    write("login", "counts", envelope({"token": "t", "unreadMsgCountVo": {"orderCount": None},
                                         "notConsumeDays": "-99999999999999999999",
                                         "messageCount": 3.5, "grade": [1]}))
    for name in ("expired", "status500", "notjson", "nulls"):
        write("login", name, ODD[name])

    for kind, answer in records.items():
        write("wallet_records", kind, answer)
    write("wallet_records", "amounts", paged([{"tranAmount": 1e300, "totalAmount": "-0.005",
                                               "withdrawAmout": "abc", "state": None}]))
    write("wallet_records", "empty", empty)
    for name, odd in ODD.items():
        write("wallet_records", name, odd)

    launch = json.dumps({"aps": {"alert": "提现成功"}, "page": "withdraw"}, ensure_ascii=False)
    write("autologin", "demo", login, launch)
    write("autologin", "refused", refused_login, launch)
    write("autologin", "notanobject", envelope([json.loads(login)["data"]]), launch)
    write("autologin", "alertbody", login,
          json.dumps({"aps": {"alert": {"body": "新消息"}}, "page": "infomation"},
                     ensure_ascii=False))
    for name in ("expired", "status500", "notjson", "nulls"):
        write("autologin", name, ODD[name], launch)

    write("mine", "demo", mine_user, messages)
    write("mine", "counts", envelope({"unreadMsgCountVo": {"withdrawCount": "9" * 30,
                                                           "feedbackCount": -1},
                                      "bindingFlag": 1, "avatar": "ftp://x", "grade": None}),
          paged([{"content": "长" * 400, "createTime": None}, 3]))
    write("mine", "nouser", envelope([1, 2]), empty)
    for name, odd in ODD.items():
        write("mine", name, odd, odd)

    write("messages", "demo", messages)
    write("messages", "empty", empty)
    for name, odd in ODD.items():
        write("messages", name, odd)

    write("invitations", "demo", invited, profits, link)
    write("invitations", "odd", envelope([{"mchCode": None}, 7, {"mchName": "店"}]),
          envelope({"totalqueryAmount": "1e400", "data": [{"tranAmount": "x"}, None]}),
          envelope({"url": ["x"], "title": None}))
    write("invitations", "none", envelope([]), envelope({"data": []}), envelope(None))
    for name, odd in ODD.items():
        write("invitations", name, odd, odd, odd)

    saved = envelope({"avatar": "http://127.0.0.1:18470/files/a.jpg", "nickName": "新的名字很长"})
    write("profile", "demo", upload_token, '{"key":"20160809070503012345.jpg","hash":"h"}', saved)
    write("profile", "nokey", upload_token, '{"hash":"h"}', envelope({}))
    write("profile", "notoken", envelope({"token": "x"}), "status 401\n{\"error\":\"bad token\"}",
          envelope(None, 1, "昵称不能为空"))
    for name, odd in ODD.items():
        write("profile", name, odd, odd, odd)

    write("route", "demo", route)
    write("route", "noroute", '{"route":null}')
    write("route", "nopaths", '{"route":{"paths":[]}}')
    write("route", "badline",
          '{"route":{"paths":[{"steps":[{"polyline":"1e400,2;;x,y;104.1"},{}]}]}}')
    write("route", "status500", "status 500\n")

    for name, body in (("demo", envelope({"data": []})), ("list", "[1,2]"),
                       ("failure", 'status 403\n{"detail":{"non_field_errors":["拒绝"]}}'),
                       ("offline", envelope(None, 1, "x") + CUT + "offline"),
                       ("numbercode", '{"code":-300.0,"message":null}')):
        write("request", name, body)
    for name, odd in ODD.items():
        write("request", name, odd)

    with open(os.path.join(ROOT, "resources", "plist", "citydict.plist"), encoding="utf-8") as f:
        write("plist", "citydict", f.read(), "cd")
    write("plist", "types", '<?xml version="1.0"?><plist version="1.0"><dict><key>A</key><array>'
          "<string>安顺</string><integer>0x1F</integer><real>1.5</real><true/>"
          "<date>2016-08-18T10:00:00Z</date><data>AAEC</data><dict/></array></dict></plist>",
          "an")

    # The bundled bank and region lists, cut to a few entries, and lists that break their shape.
    with open(os.path.join(ROOT, "resources", "plist", "bank.plist"), "rb") as f:
        banks = plistlib.load(f)
    write("banks", "bundled", plist(banks[:3]), "6216601234567890123")
    write("banks", "odd", plist([{"bankName": "甲", "bankType": "CC", "regex": "(\\d+"},
                                 {"bankName": 7, "regex": ""}, "x", [],
                                 {"bankName": "乙", "bankType": "XX", "regex": "(a|aa)*b"},
                                 {"bankName": "丙", "bankType": "PC", "regex": "\\d{4,}"}]),
          "1234")
    write("banks", "notalist", plist({"regex": "\\d+"}), "")
    with open(os.path.join(ROOT, "resources", "plist", "city.plist"), "rb") as f:
        cities = plistlib.load(f)
    def few(entries, depth):
        """The first entries under the keys "0", "1", "2" of a region level, cut the same below."""
        cut = {}
        for key in sorted(entries, key=int)[:3]:
            (name, below), = entries[key].items()
            cut[key] = {name: few(below, depth + 1) if depth == 0 else below[:3]}
        return cut
    write("regions", "bundled", plist(few(cities, 0)))
    write("regions", "odd", plist({"10": {"十": {"0": {"市": ["区", 3, ""]}}},
                                   "9": {"九": {"1": {"无区": []}, "x": {}}},
                                   "0": {}, "a": {"字": {}}, "2": "文字",
                                   "3": {"两": {}, "个": {}}}))
    write("regions", "notadict", plist(["0", "1"]))

    defaults = json.load(open(os.path.join(ROOT, "resources", "config", "defaults.json")))
    write("config", "defaults", json.dumps(defaults, ensure_ascii=False, indent=4))
    write("config", "odd", json.dumps({"keySets": [{}], "defaultLatitude": "nan",
                                       "defaultLongitude": 1e308, "apiBaseUrl": "",
                                       "routeServiceUrl": "ftp://x", "bundleIdentifier": None}))

    for name, payload in (("order", {"aps": {"alert": "您有一笔订单待确认"}, "page": "order"}),
                          ("withdraw", {"aps": {"alert": "提现成功"}, "page": "withdraw"}),
                          ("feedback", {"aps": {"alert": "返现到账"}, "page": "feedback"}),
                          ("infomation", {"aps": {"alert": "新消息"}, "page": "infomation"}),
                          ("other", {"aps": {"alert": {"body": "x"}}, "page": 7}),
                          ("bare", {})):
        write("push", name, json.dumps(payload, ensure_ascii=False))

    with open(os.path.join(ROOT, "scripts", "tour", "tour.qvbscript"), encoding="utf-8") as f:
        write("script", "tour", f.read())
    write("script", "steps", "# every step\ntap 首页\ntap-at 10 20\ntype 手机号: 138\nwait 0.5\n"
          "wait-for 成都 3\nexpect 首页\nscreenshot a.png\npush {\"page\":\"order\"}\n"
          "drag 1 2 3 4\nback\n")


if __name__ == "__main__":
    main()
