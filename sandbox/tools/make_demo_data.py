#!/usr/bin/env python3
"""Writes the sandbox's demo data (sandbox/data/*.json). Deterministic: run again, same files."""
import json, os, random

random.seed(20160818)
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

trades = ["美食餐饮", "酒店住宿", "通讯数码", "休闲娱乐", "丽人美发", "生活服务", "购物百货", "汽车服务", "教育培训", "运动健身"]
cities = {
    "成都": (104.065840, 30.657420, 66, ["春熙路", "天府大道", "人民南路", "蜀都大道", "红星路", "一环路", "建设路", "玉林路"], ["锦江区", "青羊区", "武侯区", "成华区", "金牛区"]),
    "北京": (116.407526, 39.904030, 24, ["长安街", "王府井大街", "建国路", "朝阳北路", "中关村大街"], ["东城区", "朝阳区", "海淀区", "西城区"]),
    "上海": (121.473701, 31.230416, 24, ["南京东路", "淮海中路", "世纪大道", "四川北路", "徐家汇路"], ["黄浦区", "浦东新区", "徐汇区", "静安区"]),
    "重庆": (106.551556, 29.563009, 22, ["解放碑步行街", "民族路", "观音桥步行街", "南坪正街"], ["渝中区", "江北区", "南岸区", "沙坪坝区"]),
}
prefix = {"成都": "CD", "北京": "BJ", "上海": "SH", "重庆": "CQ"}
words = {
    "美食餐饮": (["蜀香", "老码头", "川味坊", "锦里", "渔家", "江湖", "食为天", "小面"], ["火锅", "小吃", "面馆", "串串香", "私房菜"], "地道风味，食材新鲜，环境舒适，适合朋友聚餐。"),
    "酒店住宿": (["悦来", "锦程", "如家", "天府", "江景", "云栖"], ["酒店", "客栈", "宾馆", "公寓"], "交通便利，房间干净整洁，提供免费无线网络。"),
    "通讯数码": (["迅达", "极客", "星河", "智联"], ["数码城", "手机店", "通讯", "电脑"], "正品行货，售后无忧，以旧换新享优惠。"),
    "休闲娱乐": (["欢乐", "星光", "逸趣"], ["KTV", "影城", "茶馆", "桌游"], "周末好去处，会员消费享返现。"),
    "丽人美发": (["艾美", "发艺", "悦颜"], ["美发", "美甲", "SPA"], "资深造型师，预约免排队。"),
    "生活服务": (["洁净", "便民", "安家"], ["洗衣", "家政", "照相馆"], "贴心服务，上门取送。"),
    "购物百货": (["百盛", "优品", "万家"], ["超市", "百货", "便利店"], "品类齐全，每日特价。"),
    "汽车服务": (["车之家", "快修", "途安"], ["洗车", "汽修", "美容"], "专业技师，透明报价。"),
    "教育培训": (["启航", "博学", "乐知"], ["书院", "培训", "琴行"], "小班授课，名师辅导。"),
    "运动健身": (["力美", "活力", "跃动"], ["健身", "瑜伽", "游泳馆"], "器械齐全，教练专业。"),
}
merchants = []
for city, (lon0, lat0, count, streets, zones) in cities.items():
    for i in range(count):
        trade = trades[i % len(trades)] if i % 3 else trades[(i // 3) % 3]
        a, b, desc = words[trade]
        name = random.choice(a) + random.choice(b) + "（" + random.choice(streets).replace("步行街", "") + "店）"
        code = "%s%03d" % (prefix[city], i + 1)
        street = random.choice(streets)
        zone = random.choice(zones)
        merchants.append({
            "code": code,
            "name": name,
            "city": city,
            "zone": zone,
            "address": "%s%s%s%d号" % (city + "市", zone, street, random.randint(1, 399)),
            "longitude": round(lon0 + random.uniform(-0.06, 0.06), 6),
            "latitude": round(lat0 + random.uniform(-0.05, 0.05), 6),
            "trade": trade,
            "keyword": "%s %s %s" % (trade, street, city),
            "desc": desc,
            "phone": "028-8%07d" % random.randint(0, 9999999) if city == "成都" else "400-8%06d" % random.randint(0, 999999),
            "highQuality": "1" if i % 4 == 0 else "0",
            "recommend": "1" if i % 5 == 0 else "0",
            "pictures": 2 + i % 4,
            "morePictures": 1 + i % 3,
        })

industries = [{"id": str(n + 1), "name": t} for n, t in enumerate(trades)]

surnames = ["张", "李", "王", "刘", "陈", "杨", "赵", "黄"]
texts = ["味道很好，下次还来。", "服务热情，环境不错。", "性价比高，推荐！", "排队有点久，但值得。", "返现到账很快，点赞。", "一般般吧，还可以。"]
comments = []
cid = 1
for m in merchants:
    for k in range(random.randint(0, 14) if m["city"] != "成都" or m["code"] != "CD001" else 25):
        comments.append({
            "id": str(cid), "mchCode": m["code"], "mchName": m["name"],
            "userId": str(1000 + random.randint(1, 500)),
            "userNickName": random.choice(surnames) + "**" if random.random() > 0.15 else "",
            "content": random.choice(texts),
            "consumeTime": "2016-%02d-%02d 12:%02d:00" % (random.randint(1, 8), random.randint(1, 28), random.randint(0, 59)),
            "createTime": "2016-%02d-%02d 18:%02d:00" % (random.randint(1, 8), random.randint(1, 28), random.randint(0, 59)),
        })
        cid += 1

titles = ["科维兰返现季开启，消费即返", "成都春熙路商圈新店上线", "提现规则更新说明", "邀请商家赚收益活动进行中", "会员等级权益全新升级",
          "美食节来了：百家餐厅参与返现", "中秋出游住宿返现指南", "数码产品以旧换新专场", "如何绑定银行卡并提现", "周末去哪儿：休闲娱乐推荐"]
news = []
for n in range(46):
    news.append({
        "id": str(n + 1),
        "title": titles[n % len(titles)] + ("" if n < len(titles) else "（%d）" % (n // len(titles) + 1)),
        "createTime": "2016-08-%02d %02d:00" % (28 - n % 27, 9 + n % 10),
        "mark": "热门" if n % 4 == 0 else "",
        "top": n < 4,
        "body": "本期资讯：" + titles[n % len(titles)] + "。科维兰与合作商家一起，为会员带来更多消费返现优惠。"
                "活动期间，在参与活动的商家消费并确认订单，即可按商家设定的比例获得返现；返现每日结算，"
                "计入钱包后可在“我的钱包”中查看，满100元即可申请提现到已绑定的银行卡。"
                "部分商家另有满减和积分奖励，具体以门店公告为准。详情请留意应用内消息。",
    })

states = [0, 0, 0, 1, 1, 2, 3, 4, 5, 5, 1, 0, 1, 5, 1]
orders = []
for n, st in enumerate(states):
    m = merchants[(n * 7) % 66]
    total = 40 + n * 23.5
    balance, cash = total * 0.2, total * 0.8
    # Two unpaid orders paid one way only, so that every form of the amount line shows.
    if n == 2:
        balance, cash = 0, total
    elif n == 11:
        balance, cash = total, 0
    orders.append({"orderId": "O2016%04d" % (n + 1), "totalAmount": "%.2f" % total, "balanceAmount": "%.2f" % balance,
                   "cashAmount": "%.2f" % cash, "mchCode": m["code"], "mchName": m["name"], "channel": "1",
                   "state": str(st), "tranTime": "2016-08-%02d 19:%02d:00" % (25 - n, n * 3)})
account = {
    "id": "10001", "phone": "13800138000", "password": "123456", "nickName": "科维兰会员", "avatar": "",
    "province": "四川省", "city": "成都市", "zone": "锦江区",
    "aviableBalance": "860.50", "totalConsumeAmount": "5230.00", "totalExpectAmount": "312.80", "waitJoinAmount": "45.60",
    "grade": "2", "integral": "1280", "identityFlag": "0", "notConsumeDays": 3,
    "bindingFlag": "0", "bankAccount": "", "bankAccountRealName": "",
    "unread": {"messageCount": 3, "withdrawCount": 1, "feedbackCount": 2, "orderCount": 4},
    "feedback": [{"id": str(n + 1), "tranTime": "2016-08-%02d 10:00:00" % (28 - n), "amount": "%.2f" % (3.5 + n * 1.25)} for n in range(23)],
    "consumption": [{"orderId": o["orderId"], "totalAmount": o["totalAmount"], "balanceAmount": o["balanceAmount"], "cashAmount": o["cashAmount"],
                     "mchCode": o["mchCode"], "mchName": o["mchName"], "tranTime": o["tranTime"]} for o in orders if o["state"] in ("1", "2")]
                   + [{"orderId": "C2016%04d" % n, "totalAmount": "%.2f" % (88 + n), "balanceAmount": "0.00", "cashAmount": "%.2f" % (88 + n),
                       "mchCode": merchants[n]["code"], "mchName": merchants[n]["name"], "tranTime": "2016-07-%02d 12:30:00" % (n + 1)} for n in range(8)],
    "withdrawals": [{"id": str(n + 1), "withdrawAmout": "%d.00" % (100 + 100 * (n % 5)), "successTime": "2016-0%d-15 09:00:00" % (8 - n % 7),
                     "state": str(n % 5)} for n in range(12)],
    "orders": orders,
    "messages": [{"id": str(n + 1), "type": str(n % 3), "title": ["返现到账通知", "提现审核通过", "系统公告", "新订单待支付"][n % 4],
                  "content": ["您在商家消费获得的返现已到账，请在钱包中查看。", "您的提现申请已审核通过，预计1-3个工作日到账。",
                              "科维兰将于本周日凌晨进行系统维护，届时部分功能暂停使用。", "您有一笔新的订单待支付，请及时确认。"][n % 4],
                  "createTime": "2016-08-%02d 08:%02d" % (28 - n, n)} for n in range(27)],
    "recommendMerchants": [{"mchCode": merchants[n]["code"], "mchName": merchants[n]["name"]} for n in (2, 9, 17)],
    "profits": [{"mchCode": merchants[(2, 9, 17)[n % 3]]["code"], "mchName": merchants[(2, 9, 17)[n % 3]]["name"],
                 "tranTime": "2016-08-%02d" % (28 - n), "totalAmount": "%.2f" % (1200 + n * 150), "tranAmount": "%.2f" % ((1200 + n * 150) * 0.01)}
                for n in range(26)],
    "waitingComments": [{"id": "W%d" % (n + 1), "mchCode": merchants[n * 3]["code"], "mchName": merchants[n * 3]["name"],
                         "consumeTime": "2016-08-%02d 13:00:00" % (20 - n)} for n in range(6)],
    "comments": [{"id": "U%d" % (n + 1), "mchCode": merchants[n * 5 + 1]["code"], "mchName": merchants[n * 5 + 1]["name"],
                  "consumeTime": "2016-07-%02d 13:00:00" % (20 - n), "content": texts[n % len(texts)],
                  "createTime": "2016-07-%02d 20:00:00" % (20 - n)} for n in range(4)],
    "addresses": [{"id": "1", "name": "张三", "phone": "13800138000", "province": "四川省", "city": "成都市", "zone": "锦江区",
                   "address": "春熙路88号2单元", "zipCode": "610000", "defaultFlag": "1"},
                  {"id": "2", "name": "李四", "phone": "13900139000", "province": "北京市", "city": "北京市", "zone": "朝阳区",
                   "address": "建国路100号", "zipCode": "100020", "defaultFlag": "0"}],
}
for a in account["addresses"]:
    a["addressDetail"] = a["province"] + a["city"] + a["zone"] + a["address"]
    a["createTime"] = a["modifyTime"] = "2016-08-01 10:00:00"

# The wallet records carry every form an amount takes on the wire: text with two decimals, with
# one, with none, a JSON number with a fraction and a whole JSON number; a withdrawal without a
# state and one in a state the app does not know.
account["feedback"][1]["amount"] = 4.75
account["feedback"][2]["amount"] = "6"
account["feedback"][3]["amount"] = "7.2"
account["feedback"][4]["amount"] = 8
account["consumption"][1]["totalAmount"] = 134
account["consumption"][1]["cashAmount"] = 107.2
account["withdrawals"][6]["withdrawAmout"] = 200
del account["withdrawals"][7]["state"]
account["withdrawals"][8]["state"] = "7"

# A second account, in 重庆 (where a withdrawal shows the amount that arrives), with a card bound.
chongqing = {
    "id": "10002", "phone": "13900139000", "password": "123456", "nickName": "重庆会员", "avatar": "",
    "province": "重庆市", "city": "重庆市", "zone": "渝中区",
    "aviableBalance": "1250.00", "totalConsumeAmount": "980.40", "totalExpectAmount": "0.00", "waitJoinAmount": "18.80",
    "grade": "1", "integral": "320", "identityFlag": "0", "notConsumeDays": 1,
    "bindingFlag": "1", "bankAccount": "6222021234567890123", "bankAccountRealName": "王五",
    "unread": {"messageCount": 0, "withdrawCount": 0, "feedbackCount": 1, "orderCount": 0},
    "feedback": [{"id": "1", "tranTime": "2016-08-20 10:00:00", "amount": "18.80"}],
    "consumption": [], "withdrawals": [], "orders": [], "messages": [], "recommendMerchants": [], "profits": [],
    "waitingComments": [], "comments": [], "addresses": [],
}

def write(name, value):
    with open(os.path.join(here, name), "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")

write("merchants.json", merchants)
write("trades.json", industries)
write("comments.json", comments)
write("news.json", news)
write("account.json", [account, chongqing])
