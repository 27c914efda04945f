#pragma once

// The vocabulary of the keyword shape, in code page 936: the same words as
// bench/compare-python.py uses.

namespace quillmora::bench {

// Cities
inline constexpr const char* kCities[] = {
    "\xB1\xB1\xBE\xA9",          // 北京
    "\xC9\xCF\xBA\xA3",          // 上海
    "\xB9\xE3\xD6\xDD",          // 广州
    "\xC9\xEE\xDB\xDA",          // 深圳
    "\xBA\xBC\xD6\xDD",          // 杭州
    "\xC4\xCF\xBE\xA9",          // 南京
    "\xCB\xD5\xD6\xDD",          // 苏州
    "\xB3\xC9\xB6\xBC",          // 成都
    "\xD6\xD8\xC7\xEC",          // 重庆
    "\xCE\xE4\xBA\xBA",          // 武汉
    "\xCE\xF7\xB0\xB2",          // 西安
    "\xCC\xEC\xBD\xF2",          // 天津
    "\xB3\xA4\xC9\xB3",          // 长沙
    "\xD6\xA3\xD6\xDD",          // 郑州
    "\xC7\xE0\xB5\xBA",          // 青岛
    "\xCF\xC3\xC3\xC5",          // 厦门
    "\xC4\xFE\xB2\xA8",          // 宁波
    "\xCE\xDE\xCE\xFD",          // 无锡
    "\xBA\xCF\xB7\xCA",          // 合肥
    "\xB8\xA3\xD6\xDD",          // 福州
    "\xBC\xC3\xC4\xCF",          // 济南
    "\xB4\xF3\xC1\xAC",          // 大连
    "\xC9\xF2\xD1\xF4",          // 沈阳
    "\xC0\xA5\xC3\xF7",          // 昆明
    "\xC4\xCF\xC4\xFE",          // 南宁
    "\xB9\xF3\xD1\xF4",          // 贵阳
    "\xC4\xCF\xB2\xFD",          // 南昌
    "\xCA\xAF\xBC\xD2\xD7\xAF",  // 石家庄
    "\xCC\xAB\xD4\xAD",          // 太原
    "\xB9\xFE\xB6\xFB\xB1\xF5",  // 哈尔滨
    "\xB3\xA4\xB4\xBA",          // 长春
    "\xC0\xBC\xD6\xDD",          // 兰州
    "\xBA\xA3\xBF\xDA",          // 海口
    "\xC8\xFD\xD1\xC7",          // 三亚
    "\xD6\xE9\xBA\xA3",          // 珠海
    "\xB7\xF0\xC9\xBD",          // 佛山
    "\xB6\xAB\xDD\xB8",          // 东莞
    "\xCE\xC2\xD6\xDD",          // 温州
    "\xC9\xDC\xD0\xCB",          // 绍兴
    "\xBC\xCE\xD0\xCB",          // 嘉兴
    "\xD1\xCC\xCC\xA8",          // 烟台
    "\xCE\xAB\xB7\xBB",          // 潍坊
    "\xD0\xEC\xD6\xDD",          // 徐州
    "\xB3\xA3\xD6\xDD",          // 常州
    "\xD1\xEF\xD6\xDD",          // 扬州
    "\xC2\xE5\xD1\xF4",          // 洛阳
};

// What follows a city: 北京市, 北京本地
inline constexpr const char* kPlaceSuffixes[] = {
    "\xCA\xD0",          // 市
    "\xB1\xBE\xB5\xD8",  // 本地
    "\xB5\xD8\xC7\xF8",  // 地区
    "\xD6\xDC\xB1\xDF",  // 周边
    "\xB8\xBD\xBD\xFC",  // 附近
};

// Products and services, some extending others (手机, 手机壳)
inline constexpr const char* kProducts[] = {
    "\xCA\xD6\xBB\xFA",                          // 手机
    "\xCA\xD6\xBB\xFA\xBF\xC7",                  // 手机壳
    "\xCA\xD6\xBB\xFA\xC4\xA4",                  // 手机膜
    "\xB5\xE7\xC4\xD4",                          // 电脑
    "\xB1\xCA\xBC\xC7\xB1\xBE",                  // 笔记本
    "\xB1\xCA\xBC\xC7\xB1\xBE\xB5\xE7\xC4\xD4",  // 笔记本电脑
    "\xC6\xBD\xB0\xE5",                          // 平板
    "\xB6\xFA\xBB\xFA",                          // 耳机
    "\xC0\xB6\xD1\xC0\xB6\xFA\xBB\xFA",          // 蓝牙耳机
    "\xBF\xD5\xB5\xF7",                          // 空调
    "\xB1\xF9\xCF\xE4",                          // 冰箱
    "\xCF\xB4\xD2\xC2\xBB\xFA",                  // 洗衣机
    "\xC8\xC8\xCB\xAE\xC6\xF7",                  // 热水器
    "\xD7\xB0\xD0\xDE",                          // 装修
    "\xD7\xB0\xD0\xDE\xB9\xAB\xCB\xBE",          // 装修公司
    "\xB6\xFE\xCA\xD6\xB3\xB5",                  // 二手车
    "\xB6\xFE\xCA\xD6\xB7\xBF",                  // 二手房
    "\xD7\xE2\xB7\xBF",                          // 租房
    "\xC2\xC3\xD3\xCE",                          // 旅游
    "\xC2\xC3\xD3\xCE\xB9\xA5\xC2\xD4",          // 旅游攻略
    "\xBE\xC6\xB5\xEA",                          // 酒店
    "\xC3\xF1\xCB\xDE",                          // 民宿
    "\xBB\xE9\xC9\xB4",                          // 婚纱
    "\xBB\xE9\xC9\xB4\xC9\xE3\xD3\xB0",          // 婚纱摄影
    "\xD3\xA2\xD3\xEF",                          // 英语
    "\xD3\xA2\xD3\xEF\xC5\xE0\xD1\xB5",          // 英语培训
    "\xBC\xDD\xD0\xA3",                          // 驾校
    "\xBD\xA1\xC9\xED",                          // 健身
    "\xBD\xA1\xC9\xED\xB7\xBF",                  // 健身房
    "\xC3\xC0\xC8\xDD",                          // 美容
    "\xC3\xC0\xC8\xDD\xD4\xBA",                  // 美容院
    "\xD4\xC2\xC9\xA9",                          // 月嫂
    "\xB1\xA3\xBD\xE0",                          // 保洁
    "\xB0\xE1\xBC\xD2",                          // 搬家
    "\xB0\xE1\xBC\xD2\xB9\xAB\xCB\xBE",          // 搬家公司
    "\xCF\xCA\xBB\xA8",                          // 鲜花
    "\xB5\xB0\xB8\xE2",                          // 蛋糕
    "\xBB\xF0\xB9\xF8",                          // 火锅
    "\xBF\xBE\xC8\xE2",                          // 烤肉
    "\xBC\xD2\xBE\xDF",                          // 家具
    "\xC9\xB3\xB7\xA2",                          // 沙发
    "\xB4\xB2\xB5\xE6",                          // 床垫
    "\xB4\xB0\xC1\xB1",                          // 窗帘
    "\xB5\xD8\xB0\xE5",                          // 地板
    "\xB4\xC9\xD7\xA9",                          // 瓷砖
    "\xC3\xC5\xB4\xB0",                          // 门窗
    "\xB5\xC6\xBE\xDF",                          // 灯具
};

// Modifiers of the long-tail list
inline constexpr const char* kModifiers[] = {
    "\xBC\xDB\xB8\xF1",          // 价格
    "\xB6\xE0\xC9\xD9\xC7\xAE",  // 多少钱
    "\xC4\xC4\xBC\xD2\xBA\xC3",  // 哪家好
    "\xCD\xC6\xBC\xF6",          // 推荐
    "\xC5\xC5\xD0\xD0\xB0\xF1",  // 排行榜
    "\xC5\xC5\xC3\xFB",          // 排名
    "\xCD\xBC\xC6\xAC",          // 图片
    "\xB4\xF3\xC8\xAB",          // 大全
    "\xB9\xA5\xC2\xD4",          // 攻略
    "\xCD\xC5\xB9\xBA",          // 团购
    "\xB9\xD9\xCD\xF8",          // 官网
    "\xB5\xE7\xBB\xB0",          // 电话
    "\xB5\xD8\xD6\xB7",          // 地址
    "\xCE\xAC\xD0\xDE",          // 维修
    "\xC5\xFA\xB7\xA2",          // 批发
    "\xB3\xA7\xBC\xD2",          // 厂家
    "\xC6\xB7\xC5\xC6",          // 品牌
    "\xB1\xA8\xBC\xDB",          // 报价
    "\xD4\xF5\xC3\xB4\xD1\xF9",  // 怎么样
    "\xB1\xE3\xD2\xCB",          // 便宜
    "\xD7\xEE\xD0\xC2",          // 最新
    "\xBF\xDA\xB1\xAE",          // 口碑
    "\xC6\xC0\xBC\xDB",          // 评价
    "\xD3\xC5\xBB\xDD",          // 优惠
    "\xCC\xD7\xB2\xCD",          // 套餐
    "\xBC\xD3\xC3\xCB",          // 加盟
    "\xD5\xD0\xC6\xB8",          // 招聘
    "\xC5\xE0\xD1\xB5",          // 培训
    "\xB9\xAB\xCB\xBE",          // 公司
    "\xC4\xC4\xC0\xEF\xC2\xF2",  // 哪里买
    "\xCA\xB5\xCC\xE5\xB5\xEA",  // 实体店
    "\xD7\xA8\xC2\xF4\xB5\xEA",  // 专卖店
    "\xC6\xEC\xBD\xA2\xB5\xEA",  // 旗舰店
    "2024",
    "2025",
    "\xCA\xAE\xB4\xF3",  // 十大
    "\xC7\xB0\xCA\xAE",  // 前十
    "\xBA\xC3\xD3\xC3",  // 好用
    "\xC4\xCD\xD3\xC3",  // 耐用
};

}  // namespace quillmora::bench
